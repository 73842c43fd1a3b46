/*
 * Pins down the inheritance between the error kinds, the text of an error chain and which kinds
 * count as operational, all of which catch clauses and the log format depend on.
 */
#include "settings/backend/errors.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

using namespace wexen::settings;

TEST(Errors, KindsSitInTheFamilyAndCancellationStaysOutside) {
    EndOfStreamError eos("The settings backend closed its output.");
    // Going through the base pointer makes dynamic_cast test the object's type at run time.
    EXPECT_NE(dynamic_cast<const IoError*>(static_cast<const Exception*>(&eos)), nullptr);
    ObjectDisposedError disposed("Gone.");
    EXPECT_NE(dynamic_cast<const InvalidOperationError*>(static_cast<const Exception*>(&disposed)), nullptr);
    OperationCanceled canceled;
    // Cast to std::exception, the one base that cancellation shares with the family.
    EXPECT_EQ(dynamic_cast<const Exception*>(static_cast<const std::exception*>(&canceled)), nullptr);
}

TEST(Errors, FullTextNamesEachInnerError) {
    auto inner = std::make_exception_ptr(IoError("The pipe broke."));
    JsonError outer("The response is not valid JSON.", inner);
    EXPECT_EQ(FullText(outer), "JsonError: The response is not valid JSON.\n ---> IOError: The pipe broke.");
    EXPECT_EQ(FullText(std::make_exception_ptr(std::runtime_error("x"))), "std::exception: x");
}

// Covers direct members, kinds that belong through a base (ObjectDisposedError reaches SystemError
// by way of InvalidOperationError), the bare Exception, types outside the family and null.
TEST(Errors, OperationalFamily) {
    const std::pair<std::exception_ptr, bool> cases[] = {
        {std::make_exception_ptr(BackendException("Refused.")), true},
        {std::make_exception_ptr(JsonError("Bad.")), true},
        {std::make_exception_ptr(TimeoutError("Late.")), true},
        {std::make_exception_ptr(ObjectDisposedError("Gone.")), true},
        {std::make_exception_ptr(Exception("Ours.")), false},
        {std::make_exception_ptr(OperationCanceled()), false},
        {std::make_exception_ptr(std::runtime_error("Other.")), false},
        {nullptr, false},
    };
    // Prints the index on failure, since an exception_ptr says nothing readable about itself.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IsOperational(cases[i].first), cases[i].second) << "case " << i;
}

/*
 * Sorts errors by type for the log, the user and the operational check. An exception_ptr cannot be
 * inspected directly, so it is rethrown and the catch clauses pick the case. The pointer form of
 * FullText hands standard exceptions to the reference form, which walks the inner chain.
 */
#include "settings/backend/errors.h"

namespace wexen::settings {

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {}

namespace {

std::string OneLine(const std::exception& error) {
    if (auto* ours = dynamic_cast<const Exception*>(&error))
        return std::string(ours->TypeName()) + ": " + ours->Message();
    // The cast above misses cancellation, which does not derive from Exception.
    if (dynamic_cast<const OperationCanceled*>(&error))
        return std::string("OperationCanceled: ") + error.what();
    return std::string("std::exception: ") + error.what();
}

} // namespace

std::string FullText(const std::exception& error) {
    std::string text = OneLine(error);
    auto* ours = dynamic_cast<const Exception*>(&error);
    // Only Exception carries an inner error, so other kinds end the chain: IoError "A." around
    // std::runtime_error "b" gives "IOError: A.", then " ---> std::exception: b".
    for (std::exception_ptr inner = ours ? ours->Inner() : nullptr; inner;) {
        try {
            std::rethrow_exception(inner);
        } catch (const Exception& e) {
            text += "\n ---> " + OneLine(e);
            inner = e.Inner();
        } catch (const std::exception& e) {
            text += "\n ---> " + OneLine(e);
            inner = nullptr;
        } catch (...) {
            text += "\n ---> unknown error";
            inner = nullptr;
        }
    }
    return text;
}

bool IsOperational(std::exception_ptr error) {
    // Rethrowing a null pointer is undefined, so null is answered first.
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const BackendException&) {
        return true;
    } catch (const SystemError&) {
        return true;
    } catch (const JsonError&) {
        return true;
    } catch (...) {
        // A plain Exception lands here, as does OperationCanceled.
        return false;
    }
}

std::string MessageOf(std::exception_ptr error, const std::string& unknown) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return unknown;
    }
}

std::string FullText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return FullText(e);
    } catch (...) {
        return "unknown error";
    }
}

} // namespace wexen::settings

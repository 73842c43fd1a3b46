/*
 * Pins down which error kinds count as transport errors, the ones that cost the client its backend
 * once a request is being written. The check is static and needs no process, so each kind is
 * simply built and passed in.
 */
#include "settings/backend/backend_client_core.h"

#include <gtest/gtest.h>

using namespace wexen::settings;

TEST(BackendClient, TransportErrorsAreExactlyTheKindsThatFaultTheClient) {
    using Core = BackendClient::Core;
    EXPECT_TRUE(Core::IsTransportError(IoError("x")));
    EXPECT_TRUE(Core::IsTransportError(EndOfStreamError("x")));
    EXPECT_TRUE(Core::IsTransportError(FileNotFoundError("x")));
    EXPECT_TRUE(Core::IsTransportError(InvalidDataError("x")));
    EXPECT_TRUE(Core::IsTransportError(JsonError("x")));
    EXPECT_TRUE(Core::IsTransportError(SystemError("x")));
    EXPECT_TRUE(Core::IsTransportError(ObjectDisposedError("x")));

    // Kinds derived from SystemError must fail here although SystemError itself passes above; a
    // cast in place of the exact type comparison would break this half.
    EXPECT_FALSE(Core::IsTransportError(TimeoutError("x")));
    EXPECT_FALSE(Core::IsTransportError(BackendException("x")));
    EXPECT_FALSE(Core::IsTransportError(ArgumentError("x")));
    EXPECT_FALSE(Core::IsTransportError(ArgumentOutOfRangeError("x")));
    EXPECT_FALSE(Core::IsTransportError(InvalidOperationError("x")));
    EXPECT_FALSE(Core::IsTransportError(AccessDeniedError("x")));
    EXPECT_FALSE(Core::IsTransportError(OperationCanceled()));
    EXPECT_FALSE(Core::IsTransportError(std::runtime_error("x")));
}

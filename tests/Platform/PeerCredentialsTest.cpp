/*
 * Checks that the user behind a local socket is recognised, and that a descriptor without a known
 * peer is refused.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/PeerCredentials.h"

TEST(PeerCredentials, UnixSocketPeerIsThisUser) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(peerUserID(pair[0]), getuid());
    EXPECT_TRUE(isSameUserPeer(pair[1]));
    close(pair[0]);
    close(pair[1]);
}

TEST(PeerCredentials, UnknownPeerIsNeverTrusted) {
    // A pipe is a valid descriptor but no socket, so it has no peer credentials to ask for.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(peerUserID(pipeEnds[0]), std::nullopt);
    EXPECT_FALSE(isSameUserPeer(pipeEnds[0]));
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    EXPECT_FALSE(isSameUserPeer(-1));
}

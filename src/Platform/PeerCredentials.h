#pragma once
// Who is at the other end of a local socket, so that a server can refuse
// connections from other users.
#include <sys/types.h>

#include <optional>

// The user id of the process connected to a Unix-domain socket; nothing when
// the kernel cannot tell (not a Unix socket, or the descriptor is closed).
std::optional<uid_t> peerUserID(int socketDescriptor);

// True only when the peer is known to run as the same user as this process.
bool isSameUserPeer(int socketDescriptor);

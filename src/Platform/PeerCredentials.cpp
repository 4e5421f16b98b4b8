/*
 * Reads the user id the kernel recorded for a socket's other end and compares it with this
 * process's real one; an unknown peer never matches.
 */
#include "Platform/PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

std::optional<uid_t> peerUserID(int socketDescriptor) {
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof(credentials)) {
        return std::nullopt;
    }
    return credentials.uid;
}

bool isSameUserPeer(int socketDescriptor) {
    const auto uid = peerUserID(socketDescriptor);
    return uid && *uid == getuid();
}

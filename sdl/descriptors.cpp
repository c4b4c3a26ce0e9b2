// SPDX-License-Identifier: MIT
// descriptors.cpp: closed standard descriptors reopened on /dev/null
#include "descriptors.h"

#if defined(__unix__) || defined(__APPLE__)

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open takes the lowest free number, which is fd: those below are open.
        // Without /dev/null nothing better can be done; carry on as before.
        if (open("/dev/null", O_RDWR) < 0)
            return;
    }
}

#else

void OpenStandardDescriptors() {}

#endif

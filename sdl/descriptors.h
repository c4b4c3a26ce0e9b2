// SPDX-License-Identifier: MIT
// descriptors.h: standard input, output and error, open before anything else
#pragma once

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that
// no file or connection opened later takes its number and receives what is
// meant for standard output. Those that are open are left as they are. Call
// it first thing, before any other descriptor is opened. Does nothing where
// there are no POSIX descriptors.
void OpenStandardDescriptors();

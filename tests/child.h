// SPDX-License-Identifier: MIT
// child.h: runs code or a program in a child process and collects what it
// printed on standard output and how it ended; and a temporary folder for
// what a child is given
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ChildResult
{
    bool exited = false;  // ended through exit or return, not a signal
    int status = -1;      // exit status when exited
    std::string out;      // everything written to standard output
};

// Runs body in a forked child whose standard output goes to a pipe; the child
// exits 0 if body returns.
ChildResult RunInChild(const std::function<void()>& body);

// Runs a program with extra environment settings ("NAME=value"; "NAME=" with
// nothing after it removes NAME) and waits for it to end.
ChildResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// A new folder in the temporary folder (TMPDIR, or /tmp when unset), removed
// with whatever was put in it when it goes out of scope. Path() is empty when
// it could not be made.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

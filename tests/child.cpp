// SPDX-License-Identifier: MIT
// child.cpp: fork, a pipe on standard output, and wait
#include "child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

// Forks a child with its standard output on a pipe, drains the pipe to end of file, then reaps the
// child and decodes how it ended. RunInChild and RunProgram differ only in the body they hand to
// Run; the latter's ends in execv. The temporary folder works apart from both.
static std::string ReadAll(int fd)
{
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

static ChildResult Run(const std::function<void()>& body)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    // Text still buffered here would be copied into the child and come out of its pipe too.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        std::abort();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        body();
        std::fflush(stdout);
        // Skips the exit handlers and static destructors inherited from the parent.
        _exit(0);
    }
    // While the parent holds a write end, ReadAll would never see end of file.
    close(fds[1]);
    ChildResult result;
    // Drained before waitpid, since a child blocked on a full pipe would never exit.
    result.out = ReadAll(fds[0]);
    close(fds[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.exited = WIFEXITED(wstatus);
    result.status = result.exited ? WEXITSTATUS(wstatus) : -1;
    return result;
}

ChildResult RunInChild(const std::function<void()>& body)
{
    return Run(body);
}

ChildResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env)
{
    return Run([&] {
        for (const std::string& setting : env) {
            const std::size_t eq = setting.find('=');
            const std::string name = setting.substr(0, eq);
            const std::string value = setting.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails; the result then has status 127.
        _exit(127);
    });
}

TempFolder::TempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quillimore-test-XXXXXX";
    if (mkdtemp(name.data()) != nullptr)
        path_ = name;
}

TempFolder::~TempFolder()
{
    if (path_.empty())
        return;
    // Takes file system errors that remove_all would otherwise throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

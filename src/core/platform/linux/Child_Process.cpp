/*
 * Starts a program with posix_spawn and lets the caller wait for it with a time limit, read a
 * capped amount of its output, read its exit code or signal, or kill it. The constructor either
 * leaves Pid, Pid_Fd and Output_Pipe set or leaves Error holding the spawn's result. Reap_If_Ended
 * is the non-blocking reap that Wait builds on, and Ended guards every later wait. The destructor
 * reaps, on a background thread, any process nobody waited for.
 */
#include "Child_Process.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vo {

namespace {

constexpr std::chrono::milliseconds Look_Interval{10};
constexpr std::size_t Output_Cap = 4096;

// A descriptor that becomes readable when the process ends, so a wait ends at once rather than
// at the next look; -1 where the kernel has none.
int Open_Pid_Fd(pid_t Pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, Pid, 0));
}

class Spawn_Actions {
public:
    Spawn_Actions() { posix_spawn_file_actions_init(&Actions); }
    ~Spawn_Actions() { posix_spawn_file_actions_destroy(&Actions); }
    Spawn_Actions(const Spawn_Actions&) = delete;
    Spawn_Actions& operator=(const Spawn_Actions&) = delete;
    posix_spawn_file_actions_t* Get() { return &Actions; }

private:
    posix_spawn_file_actions_t Actions;
};

} // namespace

Child_Process::Child_Process(const std::string& Program, const std::vector<std::string>& Arguments,
                             const Child_Options& Options) {
    std::vector<char*> Argv;
    Argv.reserve(Arguments.size() + 1);
    for (const std::string& Argument : Arguments)
        Argv.push_back(const_cast<char*>(Argument.c_str()));
    Argv.push_back(nullptr);

    // getenv takes the first entry of a name, so the entries put first win.
    std::vector<char*> Environment;
    for (const std::string& Entry : Options.Environment_First)
        Environment.push_back(const_cast<char*>(Entry.c_str()));
    for (char** Entry = environ; *Entry != nullptr; ++Entry)
        Environment.push_back(*Entry);
    Environment.push_back(nullptr);

    Spawn_Actions Actions;
    int Pipe[2] = {-1, -1};
    if (Options.Capture_Output) {
        // O_CLOEXEC keeps both ends out of the child; dup2 onto 1 and 2 makes copies without the
        // flag.
        if (pipe2(Pipe, O_CLOEXEC) != 0) {
            Error = errno;
            return;
        }
        // The child reads nothing from the parent's input, and both of its output streams go into
        // the one pipe.
        posix_spawn_file_actions_addopen(Actions.Get(), 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(Actions.Get(), Pipe[1], 1);
        posix_spawn_file_actions_adddup2(Actions.Get(), Pipe[1], 2);
    }
    // These come after the pipe's actions, so a given descriptor wins over the pipe for its
    // stream.
    if (Options.Output_Fd >= 0)
        posix_spawn_file_actions_adddup2(Actions.Get(), Options.Output_Fd, 1);
    if (Options.Error_Fd >= 0)
        posix_spawn_file_actions_adddup2(Actions.Get(), Options.Error_Fd, 2);
    const auto Spawn = Options.Search_Path ? posix_spawnp : posix_spawn;
    Error = Spawn(&Pid, Program.c_str(), Actions.Get(), nullptr, Argv.data(), Environment.data());
    if (Options.Capture_Output) {
        // With the write end closed here, a read sees end of file once the child has closed its
        // copies.
        close(Pipe[1]);
        Output_Pipe = Pipe[0];
        // Non-blocking, so Output returns what is there without waiting for more.
        fcntl(Output_Pipe, F_SETFL, O_NONBLOCK);
    }
    if (Error != 0) {
        Pid = -1;
        return;
    }
    Pid_Fd = Open_Pid_Fd(Pid);
}

Child_Process::~Child_Process() {
    // A child not yet reaped is waited for on a detached thread, so it does not stay a zombie and
    // the destructor does not block.
    if (Pid > 0 && !Ended) {
        std::thread([Pid = Pid] {
            while (waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (Pid_Fd >= 0)
        close(Pid_Fd);
    if (Output_Pipe >= 0)
        close(Output_Pipe);
}

bool Child_Process::Reap_If_Ended() {
    if (!Ended && Pid > 0) {
        pid_t Done;
        while ((Done = waitpid(Pid, &Status, WNOHANG)) < 0 && errno == EINTR) {
        }
        // WNOHANG returns 0 while the process runs, so Ended becomes true only when this pid was
        // reaped and Status filled.
        Ended = Done == Pid;
    }
    return Ended;
}

bool Child_Process::Wait(std::chrono::milliseconds Limit, const std::function<void()>& While_Waiting) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point Start = Clock::now();
    while (!Reap_If_Ended()) {
        const auto Left = Limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start);
        if (Pid <= 0 || Left <= std::chrono::milliseconds::zero())
            return false;
        pollfd End{Pid_Fd, POLLIN, 0};
        // With a pid descriptor, the poll ends as soon as the process ends; without one, it only
        // sleeps. Each round lasts at most 10 ms, so a 25 ms limit waits 10, 10 and 5 ms before
        // giving up.
        poll(Pid_Fd >= 0 ? &End : nullptr, Pid_Fd >= 0 ? 1 : 0,
             static_cast<int>(std::min(Left, Look_Interval).count()));
        // While_Waiting runs once per round, before the next check.
        if (While_Waiting)
            While_Waiting();
    }
    return true;
}

int Child_Process::Exit_Code() const {
    // Returns 0 both for a process still running and for one ended by a signal; Term_Signal tells
    // these apart.
    return Ended && WIFEXITED(Status) ? WEXITSTATUS(Status) : 0;
}

int Child_Process::Term_Signal() const {
    return Ended && WIFSIGNALED(Status) ? WTERMSIG(Status) : 0;
}

void Child_Process::Kill() {
    if (Pid <= 0 || Ended)
        return;
    kill(Pid, SIGKILL);
    // SIGKILL cannot be caught, so the blocking wait returns promptly and leaves Status holding
    // the signal.
    while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
    }
    Ended = true;
}

std::string Child_Process::Output() {
    std::string Text;
    char Buffer[512];
    ssize_t Count;
    // The cap is checked before each read, so up to 511 bytes too many may come in: 4000 bytes
    // plus a read of 512 give 4512, cut back to 4096. The loop also ends at end of file or when no
    // data is ready.
    while (Output_Pipe >= 0 && Text.size() < Output_Cap &&
           (Count = read(Output_Pipe, Buffer, sizeof Buffer)) > 0)
        Text.append(Buffer, static_cast<std::size_t>(Count));
    return Text.substr(0, Output_Cap);
}

} // namespace vo

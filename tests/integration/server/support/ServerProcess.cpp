/*
 * Runs the real server program as a child process for a test. The constructor prepares a temporary
 * folder and key file, then start() spawns the server with pipes on its standard input and output
 * and reads the ports from its first lines. Later console replies come through the same output
 * pipe, so readLine() and its buffer serve both start-up and control(). stop() ends the process
 * and clears the per-run state, while the folder, key and options stay, which is what lets
 * restart() bring the server back on the same data.
 */
#include "support/ServerProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testsupport {

namespace {

std::string randomHexKey() {
  // Sixteen random bytes give 32 digits, the high half of each byte first: 0x3c adds "3" and then
  // "c".
  std::ifstream random("/dev/urandom", std::ios::binary);
  std::array<unsigned char, 16> bytes{};
  random.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace

ServerProcess::ServerProcess(std::string answerFormat, std::vector<std::string> options)
    : _format(std::move(answerFormat)), _options(std::move(options)) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vp-server-XXXXXX").string();
  // mkdtemp replaces the X characters in place with a unique ending, so it needs a writable
  // string, and the result is read back from that same string.
  if (!mkdtemp(pattern.data())) {
    throw std::runtime_error("cannot make a temporary folder");
  }
  _dir = pattern;
  _dataDir = _dir / "data";
  _key = randomHexKey();
  const auto keyFile = _dir / "deployment.conf";
  // The stream closes at the end of the statement, so the file is complete before start() launches
  // the program that reads it.
  std::ofstream(keyFile) << "# test deployment\ncipherKey=" << _key << "\n";
  std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  start();
}

ServerProcess::~ServerProcess() {
  stop();
  std::error_code ignored;
  // The overload with an error code is used because an exception must not leave a destructor.
  std::filesystem::remove_all(_dir, ignored);
}

void ServerProcess::start() {
  int in[2];
  int out[2];
  // O_CLOEXEC keeps these descriptors out of child processes; the copies made by dup2 below do not
  // carry the flag. A child that inherited the write end of its own input would never see that
  // input end.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make pipes");
  }
  const std::string logFile = (_dir / "server.err").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // Opened for appending, so after a restart the log still holds what the earlier run wrote.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  // Port 0 asks the system for any free port, so several servers can run at once. The caller's
  // extra options follow these.
  std::vector<std::string> args{VP_SERVER_PROGRAM,
                                "--port",
                                "0",
                                "--data",
                                _dataDir.string(),
                                "--key-file",
                                (_dir / "deployment.conf").string(),
                                "--answer-format",
                                _format,
                                "--http-port",
                                "0"};
  args.insert(args.end(), _options.begin(), _options.end());
  std::vector<char*> argv;
  // The array holds pointers into the strings of args, so args must not change from here until the
  // spawn. The list has to end in a null pointer.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int rc = posix_spawn(&_pid, VP_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent gives up the child's ends. If it kept the output's write end open, reading would
  // never report the end when the server exits, and stop() would wait out its whole limit.
  close(in[0]);
  close(out[1]);
  _stdin = in[1];
  _stdout = out[0];
  if (rc != 0) {
    throw std::runtime_error("cannot start " + std::string(VP_SERVER_PROGRAM));
  }
  std::string line = readLine(std::chrono::seconds(20));
  // The web host line is optional and comes first. The prefix is 12 characters long, so "web host
  // on 8080" leaves "8080" for the number; "listening on " below is 13. The texts readLine()
  // returns on failure match neither prefix and end up in the exception.
  if (line.rfind("web host on ", 0) == 0) {
    _httpPort = static_cast<std::uint16_t>(std::stoi(line.substr(12)));
    line = readLine(std::chrono::seconds(20));
  }
  if (line.rfind("listening on ", 0) != 0) {
    throw std::runtime_error("the server did not start: " + line + "\n" + log());
  }
  _port = static_cast<std::uint16_t>(std::stoi(line.substr(13)));
}

void ServerProcess::stop() {
  if (_pid <= 0) {
    return;
  }
  kill(_pid, SIGTERM);
  close(_stdin);
  // The server's end of the output pipe closes when it exits: wait for that, with a limit.
  pollfd fd{_stdout, POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  char buffer[256];
  while (std::chrono::steady_clock::now() < deadline) {
    // What is read here is thrown away; reading keeps the server from blocking on a full pipe
    // while it shuts down. A read of zero or less means that its end has closed.
    if (poll(&fd, 1, 100) > 0 && read(_stdout, buffer, sizeof buffer) <= 0) {
      break;
    }
  }
  // Zero means that the child has not exited yet, so it is killed and then waited for. Any exit
  // already made is collected by this first call, which leaves no zombie process.
  if (waitpid(_pid, nullptr, WNOHANG) == 0) {
    kill(_pid, SIGKILL);
    waitpid(_pid, nullptr, 0);
  }
  close(_stdout);
  // With the id reset, a second stop() does nothing. The buffer is emptied so that leftover output
  // of this run is not taken for the next run's start-up lines.
  _pid = -1;
  _pending.clear();
}

void ServerProcess::restart() {
  stop();
  start();
}

// Text after the newline stays buffered for the next call: from "ok\nlis" it returns "ok" and
// keeps "lis". A timeout or exit is returned as a text in parentheses, not thrown, so it shows up
// in the caller's comparison.
std::string ServerProcess::readLine(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto newline = _pending.find('\n');
    if (newline != std::string::npos) {
      std::string line = _pending.substr(0, newline);
      _pending.erase(0, newline + 1);
      return line;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd fd{_stdout, POLLIN, 0};
    if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
      return "(no answer from the server)";
    }
    char buffer[512];
    const ssize_t n = read(_stdout, buffer, sizeof buffer);
    if (n <= 0) {
      return "(the server exited)";
    }
    _pending.append(buffer, static_cast<std::size_t>(n));
  }
}

// Pairs a command with the next line of output, so the command must be a single line and unread
// output would be taken as its reply.
std::string ServerProcess::control(const std::string& command) {
  const std::string line = command + "\n";
  if (write(_stdin, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    return "(cannot write to the server)";
  }
  return readLine(std::chrono::seconds(10));
}

std::string ServerProcess::storePublicKey() const {
  std::ifstream in(_dataDir / "store-public.key");
  std::string line;
  std::getline(in, line);
  return line;
}

std::string ServerProcess::log() const {
  // What it wrote to standard error (start-up failures), then its log in the data folder.
  std::string text;
  for (const auto& file : {_dir / "server.err", _dataDir / "server.log"}) {
    std::ifstream in(file);
    // A file that cannot be opened adds nothing, so this also works when the server failed before
    // it made its own log.
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return text;
}

}  // namespace testsupport

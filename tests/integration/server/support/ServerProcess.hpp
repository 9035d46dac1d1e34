#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/**
 * A `videopoker-server` started for a test: its own temporary data folder and deployment settings file
 * with a fresh random cipher key, a free loopback port (the server reports the one it bound), and its
 * control console on a pipe. The destructor stops it and removes the folder.
 */
class ServerProcess {
 public:
  /** `answerFormat` is "xml" or "json"; `options` are more of the server's options (its limits). */
  explicit ServerProcess(std::string answerFormat = "xml", std::vector<std::string> options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return _port; }
  /** The port of its web host (status and version files, in `dataDir()`/web). */
  std::uint16_t httpPort() const { return _httpPort; }
  /** The address of the web host, for the client's deployment setting "webHost". */
  std::string webHost() const { return "http://127.0.0.1:" + std::to_string(_httpPort); }
  /** The shared cipher key, 32 hexadecimal digits. */
  const std::string& cipherKey() const { return _key; }
  const std::filesystem::path& dataDir() const { return _dataDir; }
  /** The stores' public key the server published in its data folder (base64), for the setting "storePublicKey". */
  std::string storePublicKey() const;
  pid_t pid() const { return _pid; }
  /** What the server logged so far (its standard error, then server.log in its data folder). */
  std::string log() const;

  /** Sends one console command ("admin TEXT", "moderator TEXT", "close all", "close ID") and gives the reply. */
  std::string control(const std::string& command);
  /** Stops the server and starts it again on the same data and key (on a new port). */
  void restart();

 private:
  void start();
  void stop();
  std::string readLine(std::chrono::milliseconds limit);

  std::string _format;
  std::vector<std::string> _options;
  std::filesystem::path _dir;
  std::filesystem::path _dataDir;
  std::string _key;
  pid_t _pid = -1;
  int _stdin = -1;
  int _stdout = -1;
  std::string _pending;
  std::uint16_t _port = 0;
  std::uint16_t _httpPort = 0;
};

}  // namespace testsupport

#pragma once

namespace testsupport {

/**
 * Puts the process-wide state back to a fresh start when it is made and again when it goes: the
 * settings, the connection file's values, the string table, the pay table, the shop hub, the
 * container's data model and settings, the buttons' looks, the status checker's services and
 * listeners, the local stores and the data and application folders, the cipher key, the log's sink,
 * secrets and page console, and the game-server client. One fixture member replaces a fixture's own
 * list of resets, so no test sees what an earlier one left.
 *
 * @warning Declare it after the event loop the game-server client runs on, so it goes first.
 */
class ProcessStateGuard {
 public:
  ProcessStateGuard() { resetAll(); }
  ~ProcessStateGuard() { resetAll(); }
  ProcessStateGuard(const ProcessStateGuard&) = delete;
  ProcessStateGuard& operator=(const ProcessStateGuard&) = delete;

  static void resetAll();

  /**
   * The program started again on the same device: what a process reads once and keeps in memory
   * (the settings, the string table, the container's data model, the open local stores) goes; the
   * stores' files and what the fixture set around the program (folders, log sink, cipher key,
   * game-server client) stay.
   */
  static void restartProgram();
};

}  // namespace testsupport

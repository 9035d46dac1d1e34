/*
 * Covers a key-value store kept as one JSON file per name: values pass from `set` into memory and
 * reach the disk at `flush`, and a new store on the same name and folder reads them back. The
 * tests reopen stores to tell disk from memory, and damage or block the file to see what is kept
 * and what is reported. The fixture gives each test its own folder, captures trace lines, and
 * resets process-wide state before removing that folder. The last two tests deal with the shared
 * stores and with how the default data folder is chosen.
 */
#include "platform/store/LocalStore.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fakes/platform/runtime/TraceCapture.hpp"
#include "platform/store/DataFolder.hpp"
#include "support/ProcessState.hpp"

using platform::store::DataFolder;
using platform::store::LocalStore;
namespace fs = std::filesystem;

namespace {

struct LocalStoreTest : ::testing::Test {
  void SetUp() override {
    // The process id and the test name together keep apart tests that run at the same moment in
    // the shared temporary folder.
    folder = fs::temp_directory_path() / ("vp-store-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    processState.resetAll();  // the stores close before their folder goes
    fs::remove_all(folder);
  }
  static std::string contents(const fs::path& p) {
    // Binary mode keeps the bytes as they are, which the comparison with damaged contents relies
    // on.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Finds the damaged files that a store has moved away, known by the `.corrupt-` in their names.
  std::vector<fs::path> setAsideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(e.path());
    return out;
  }

  testsupport::ProcessStateGuard processState;
  fs::path folder;
  fakes::TraceCapture trace;
};

}  // namespace

TEST_F(LocalStoreTest, ValuesOfMixedKindsSurviveAFlushAndAReopen) {
  {
    // The inner block ends this store before the next one opens the same file, so the later checks
    // see what came from disk.
    LocalStore store("sovideopokernorvel", folder);
    EXPECT_FALSE(store.has("tmp_uid"));
    EXPECT_TRUE(store.get("tmp_uid").is_null());
    store.set("tmp_uid", "1234");
    store.set("voted", true);
    store.set("_lastMapZoom", 1.25);
    store.set("count", 7);
    store.set("_lastMapPosition", {{"x", 10}, {"y", -3}});
    store.set("gone", "x");
    // Set and removed before the one flush: the key must be absent after the reopen, not present
    // with a null.
    store.remove("gone");
    ASSERT_TRUE(store.flush());
  }
  LocalStore again("sovideopokernorvel", folder);
  // The text of digits must come back as text; a number 1234 would not compare equal.
  EXPECT_EQ(again.get("tmp_uid"), "1234");
  EXPECT_EQ(again.get("voted"), true);
  EXPECT_EQ(again.get("_lastMapZoom"), 1.25);
  EXPECT_EQ(again.get("count"), 7);
  EXPECT_EQ(again.get("_lastMapPosition")["y"], -3);
  EXPECT_FALSE(again.has("gone"));
  struct stat st {};
  ASSERT_EQ(::stat(again.file().c_str(), &st), 0);
  // The mask drops the file type bits of `st_mode` and leaves the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the store holds the player's ids: owner only";
  EXPECT_FALSE(fs::exists(again.file().string() + ".tmp"));
  EXPECT_TRUE(trace.lines.empty()) << trace.all();
}

TEST_F(LocalStoreTest, NothingIsWrittenUntilAChangeIsFlushed) {
  LocalStore store("vpStandalone", folder / "not-yet");
  // A flush with nothing to write still succeeds, and does not even create the folder. The folder
  // appears with the first flush after a change.
  ASSERT_TRUE(store.flush());
  EXPECT_FALSE(fs::exists(folder / "not-yet")) << "an unchanged store writes nothing";
  store.set("passed", 1);
  ASSERT_TRUE(store.flush());
  EXPECT_TRUE(fs::exists(store.file()));
}

TEST_F(LocalStoreTest, ACorruptFileIsSetAsideSaidOnceAndTheStoreStartsEmpty) {
  // The first text is JSON cut off in the middle, the second is valid JSON of the wrong kind. The
  // last one needs its length of 3 spelled out, since it begins with a zero byte that would
  // otherwise end the string at once.
  const std::pair<const char*, std::string> cases[] = {{"garbage", "{\"tmp_uid\": \"12"},
                                                       {"not an object", "[1, 2, 3]"},
                                                       {"empty", ""},
                                                       {"binary", std::string("\0\xff{", 3)}};
  for (const auto& [what, text] : cases) {
    // Removes the file set aside by the previous case, so that the count of one below belongs to
    // this case alone.
    for (const auto& p : setAsideFiles()) fs::remove(p);
    trace.lines.clear();
    // The stream is a temporary: it closes at the end of this statement, before the store reads
    // the file.
    std::ofstream(folder / "vpStandalone.json", std::ios::binary) << text;

    LocalStore store("vpStandalone", folder);
    EXPECT_TRUE(store.data().empty()) << what;
    ASSERT_EQ(trace.lines.size(), 1u) << what << "\n" << trace.all();
    EXPECT_NE(trace.lines[0].find("set aside"), std::string::npos) << trace.lines[0];
    const auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u) << what;
    EXPECT_EQ(contents(aside[0]), text) << "the unreadable file is kept whole: " << what;

    store.set("passed", 1);
    ASSERT_TRUE(store.flush()) << what;
    // A second store reads the file afresh, which shows that the damaged file no longer stands in
    // the way and that the new one loads without another report.
    EXPECT_EQ(LocalStore("vpStandalone", folder).get("passed"), 1) << what;
    EXPECT_EQ(trace.lines.size(), 1u) << "reported once: " << what;
  }
}

TEST_F(LocalStoreTest, AFailedWriteIsReportedAndThePreviousFileStaysIntact) {
  LocalStore store("sovideopokernorvel", folder);
  store.set("tmp_uid", "1");
  ASSERT_TRUE(store.flush());
  const std::string before = contents(store.file());

  // A folder where the temporary file must go makes the write fail.
  fs::create_directory(store.file().string() + ".tmp");
  store.set("tmp_uid", "2");
  // The failure has to show twice: in the returned status for the caller and as a trace line.
  const auto failed = store.flush();
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().message.find("cannot write"), std::string::npos);
  EXPECT_TRUE(trace.contains("cannot write")) << trace.all();
  EXPECT_EQ(contents(store.file()), before);
  EXPECT_EQ(store.get("tmp_uid"), "2") << "the value stays in memory";

  // With the obstacle gone, no new `set` is made: the flush must still know that "2" has not been
  // written.
  fs::remove(store.file().string() + ".tmp");
  ASSERT_TRUE(store.flush()) << "still pending, so the next flush writes it";
  EXPECT_EQ(LocalStore("sovideopokernorvel", folder).get("tmp_uid"), "2");
}

TEST_F(LocalStoreTest, AnUnreadableFileIsNeverOverwritten) {
  fs::create_directory(folder / "vpStandalone.json");  // in the way, and cannot be read as a store
  LocalStore store("vpStandalone", folder);
  EXPECT_TRUE(store.data().empty());
  store.set("passed", 1);
  EXPECT_FALSE(store.flush());
  EXPECT_TRUE(fs::is_directory(folder / "vpStandalone.json"));
}

TEST_F(LocalStoreTest, GetLocalSharesOneStorePerNameInTheDataFolder) {
  // Must come before the first `getLocal`, whose stores take their file path from this folder.
  DataFolder::setPath(folder);
  LocalStore& a = LocalStore::getLocal("sovideopokernorvel");
  a.set("audio", false);
  // Comparing addresses proves that both calls give the same object, so an unflushed change is
  // visible to every holder of the name.
  EXPECT_EQ(&LocalStore::getLocal("sovideopokernorvel"), &a);
  EXPECT_EQ(LocalStore::getLocal("sovideopokernorvel").get("audio"), false);
  EXPECT_NE(&LocalStore::getLocal("vpStandalone"), &a);
  EXPECT_EQ(a.file(), folder / "sovideopokernorvel.json");
  EXPECT_EQ(LocalStore("../escape", folder).file().parent_path(), folder) << "a name never leaves the folder";
}

TEST_F(LocalStoreTest, DataFolderFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because the pointer from `getenv` may no longer be valid once the
  // variable is changed.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(DataFolder::path(), fs::path("/xdg/data/videopoker"));
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home) {
    EXPECT_EQ(DataFolder::path(), fs::path(home) / ".local/share/videopoker");
  }
  // The environment checks have to come first: a path set explicitly wins over them.
  DataFolder::setPath(folder);
  EXPECT_EQ(DataFolder::path(), folder);
  // Puts the variable back for whatever runs later in this process; if it was unset at the start,
  // it is already unset again.
  if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

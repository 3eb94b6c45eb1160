/*
 * Runs the engine's static services one by one: time, key input, resource files, storage, random
 * draws and log capture. These services keep their state between calls and tests, so a test that
 * moves a root folder or leaves a scripted draw behind has to put things back itself. The storage
 * tests do this in their fixture, which points Storage at a fresh folder for each test. The random
 * and log tests use no fixture at all. Where a service refuses bad input, the tests check both the
 * value it falls back to and the reason or warning it gives.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Engine;
using engine::Input;
using engine::Key;
using engine::Time;

class ServicesTest : public testsupport::EngineFixture {};

TEST_F(ServicesTest, TimeScalesFrameTimeAndRejectsBadScales) {
  Engine::Frame(0.5f);
  Time::SetTimeScale(2);
  Engine::Frame(0.25f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  // 0.5 s at scale 1 and 0.25 s at scale 2 make 0.5 + 0.5 = 1.0, while the unscaled clock adds up
  // 0.5 + 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(Time::time(), 1.0);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
  EXPECT_EQ(Time::frameCount(), 2u);
  // A negative scale and NaN both end up as 0, a frozen clock, so game time can neither run
  // backwards nor turn into NaN.
  for (float bad : {-1.0f, NAN}) {
    Time::SetTimeScale(bad);
    EXPECT_EQ(Time::timeScale(), 0.0f);
  }
  Time::SetTimeScale(1);
  Engine::Frame(NAN);  // a broken clock reading adds nothing
  Engine::Frame(-3);
  EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
  // Shutdown starts the count over, so a later run in the same process does not inherit the frames
  // of this one.
  Engine::Shutdown();
  EXPECT_EQ(Time::frameCount(), 0u);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// A press made between frames reads as down at once and until the next Frame has run, which clears
// it. Several keys can be down together.
TEST_F(ServicesTest, KeysReadDownForTheFrameTheyWerePressedIn) {
  Input::Press(Key::Escape);
  Input::Press(Key::Q);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKeyDown(Key::Q));
  EXPECT_FALSE(Input::GetKeyDown(Key::W));
  Engine::Frame(0.1f);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Q));
  Input::Press(Key::Count);  // not a key: ignored
  Input::Press(Key::None);
  EXPECT_FALSE(Input::GetKeyDown(Key::Count));
  EXPECT_FALSE(Input::GetKeyDown(Key::None));

  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  // Names match without regard to case, and a letter key is named by its single letter. What names
  // no key gives no value rather than Key::None, so a caller can tell a bad name from a key.
  for (const Case& c : std::vector<Case>{{"Escape", Key::Escape},
                                         {"esc", Key::Escape},
                                         {"a", Key::A},
                                         {"Z", Key::Z},
                                         {"Return", Key::Return},
                                         {"space", Key::Space},
                                         {"", std::nullopt},
                                         {"1", std::nullopt},
                                         {"AB", std::nullopt},
                                         {"键", std::nullopt}})
    EXPECT_EQ(Input::Parse(c.name), c.key) << c.name;
}

TEST_F(ServicesTest, ResourcesReadFilesByNameAndOverridesComeFirst) {
  fs::path dir = fs::path(engine::Storage::Root()) / "resources-test";
  fs::create_directories(dir);
  // The unnamed stream closes at the end of the statement, so the text is on disk before LoadText
  // reads it.
  std::ofstream(dir / "Item.json") << R"([{"id": 1}])";
  std::ofstream(dir / "Notes.txt") << "纯文本";
  std::string oldRoot = engine::Resources::Root();
  engine::Resources::SetRoot(dir.string());

  EXPECT_EQ(engine::Resources::LoadText("Item"), R"([{"id": 1}])");
  EXPECT_EQ(engine::Resources::LoadText("Notes"), "纯文本");
  engine::Resources::SetOverride("Item", "[]");
  EXPECT_EQ(engine::Resources::LoadText("Item"), "[]");
  engine::Resources::ClearOverrides();
  EXPECT_EQ(engine::Resources::LoadText("Item"), R"([{"id": 1}])");
  // Only the .json file is listed, though LoadText finds Notes.txt by name as well.
  EXPECT_EQ(engine::Resources::List(), (std::vector<std::string>{"Item"}));
  {
    engine::LogCapture log;
    // A file that is not there and names that carry a path, with either kind of slash, read as no
    // value.
    for (const char* bad : {"Missing", "../Item", "sub/Item", "", "..\\Item"})
      EXPECT_FALSE(engine::Resources::LoadText(bad)) << bad;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Missing"));
  }
  // The root is shared by the whole process. The EXPECT checks above do not return when they fail,
  // so this line is still reached.
  engine::Resources::SetRoot(oldRoot);
}

// Gives each storage test a private root that does not exist yet.
class StorageTest : public ServicesTest {
 protected:
  void SetUp() override {
    // Each test its own folder inside the run's private folder.
    oldRoot = engine::Storage::Root();
    root = fs::path(oldRoot) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run may have left. The folder itself stays absent, so a test that
    // needs it before its first write has to create it.
    fs::remove_all(root);
    engine::Storage::SetRoot(root.string());
  }
  void TearDown() override {
    // The root goes back before the base fixture tears down, so that teardown sees the folder it
    // started with.
    engine::Storage::SetRoot(oldRoot);
    ServicesTest::TearDown();
  }
  std::string oldRoot;
  fs::path root;
};

TEST_F(StorageTest, WritesAtomicallyAndReadsBack) {
  EXPECT_FALSE(engine::Storage::Exists("save.json"));
  EXPECT_FALSE(engine::Storage::Read("save.json"));
  std::string error;
  ASSERT_TRUE(engine::Storage::WriteAtomic("save.json", "{\"名字\": 1}", &error)) << error;
  EXPECT_TRUE(fs::is_directory(root)) << "the private folder is made on first write";
  EXPECT_EQ(engine::Storage::Read("save.json"), "{\"名字\": 1}");
  ASSERT_TRUE(engine::Storage::WriteAtomic("save.json", ""));
  EXPECT_EQ(engine::Storage::Read("save.json"), "");
  for (const auto& entry : fs::directory_iterator(root))
    EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left behind: " << entry.path();
  // Both names are relative to the private folder. The copy is a file of its own: it can be
  // removed without touching save.json.
  ASSERT_TRUE(engine::Storage::Copy("save.json", "backup.json"));
  EXPECT_TRUE(engine::Storage::Exists("backup.json"));
  EXPECT_TRUE(engine::Storage::Remove("backup.json"));
  EXPECT_FALSE(engine::Storage::Exists("backup.json"));
  EXPECT_FALSE(engine::Storage::Copy("absent.json", "x.json"));
}

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileIntact) {
  ASSERT_TRUE(engine::Storage::WriteAtomic("save.json", "old"));
  // A file-size limit below the new text: the write fails with its reason (the size signal would
  // otherwise end the program).
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  rlimit tiny = previous;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // again without special rights. "old" with its 3 bytes is below 8, the new text with 25 is
  // above.
  tiny.rlim_cur = 8;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  std::string error;
  // The result is kept and checked only after the limit is restored, since the limit holds for
  // every file the process writes, a test report included.
  bool written = engine::Storage::WriteAtomic("save.json", "a new text past the limit", &error);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  EXPECT_FALSE(written);
  EXPECT_NE(error.find("文件超过大小限制"), std::string::npos) << error;
  EXPECT_EQ(engine::Storage::Read("save.json"), "old");

  // create_directory makes one level only. The root is already there because the first write made
  // it.
  fs::create_directory(root / "folder");
  std::ofstream(root / "folder" / "inside") << "x";
  EXPECT_FALSE(engine::Storage::WriteAtomic("folder", "new")) << "a folder is never replaced";
  EXPECT_FALSE(engine::Storage::Read("folder")) << "a folder does not read as an empty file";
  for (const auto& entry : fs::directory_iterator(root)) EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

// The player reads every system error in words: no number, no Latin letter.
TEST_F(StorageTest, EveryErrorNumberHasWordsForThePlayer) {
  // Linux's own numbers end at 133, so the loop also passes numbers that have no name. They need
  // words too.
  for (int number = 1; number < 140; ++number) {
    const std::string reason = engine::Storage::Reason(number);
    EXPECT_FALSE(reason.empty()) << number;
    // isalnum is only defined for unsigned char values, and the bytes of Chinese text are negative
    // where char is signed. In the C locale those bytes are not alphanumeric, so only ASCII digits
    // and letters are found.
    EXPECT_EQ(std::find_if(reason.begin(), reason.end(), [](unsigned char c) { return std::isalnum(c); }), reason.end())
        << number << ": " << reason;
  }
  // Every number the storage layer names, each with its words: a case dropped from the code falls
  // back to "系统出错" and fails here.
  const std::pair<int, const char*> kNamed[] = {
      {EACCES, "没有访问权限"},
      {EPERM, "没有访问权限"},
      {ENOSPC, "磁盘空间不足"},
      {EDQUOT, "磁盘空间不足"},
      {EFBIG, "文件超过大小限制"},
      {EOVERFLOW, "文件超过大小限制"},
      {EROFS, "磁盘只读"},
      {EIO, "读写出错"},
      {ENOTDIR, "路径中有一项不是文件夹"},
      {EISDIR, "那里是一个文件夹"},
      {ENOENT, "文件夹不存在"},
      {ENAMETOOLONG, "路径过长"},
      {EMFILE, "打开的文件过多"},
      {ENFILE, "打开的文件过多"},
      {EEXIST, "已有同名文件"},
      {ENOTEMPTY, "已有同名文件"},
      {EINVAL, "那里不是普通文件"},
      {ELOOP, "路径中的链接绕成了一个圈"},
      {EINTR, "读写被打断"},
      {EBUSY, "文件正被占用"},
      {ETXTBSY, "文件正被占用"},
      {EXDEV, "存档文件夹跨越了不同的磁盘"},
      {ESTALE, "网络文件夹已失效"},
      {EAGAIN, "文件暂时无法访问，请稍后再试"},
      {ENOLCK, "文件暂时无法访问，请稍后再试"},
      {ENOMEM, "内存不足"},
      {ETIMEDOUT, "访问超时"},
      {ENXIO, "存储设备不可用"},
      {ENODEV, "存储设备不可用"},
      {EMLINK, "链接过多"},
      {ENOTSUP, "存档所在的文件系统不支持这个操作"},
      {ENOSYS, "存档所在的文件系统不支持这个操作"},
      {EBADF, "程序内部出错"},
      {EFAULT, "程序内部出错"},
  };
  for (const auto& [number, words] : kNamed) EXPECT_EQ(engine::Storage::Reason(number), words) << number;
  EXPECT_EQ(engine::Storage::Reason(0), "系统出错");

  // A link that points at itself in the save's place: the cause is told, the number only logged.
  fs::create_directories(root);
  // The target is relative and is looked up in the link's own folder, so save.json leads to
  // save.json and opening it fails with ELOOP.
  fs::create_symlink("save.json", root / "save.json");
  engine::LogCapture log;
  std::string error;
  EXPECT_FALSE(engine::Storage::Read("save.json", &error));
  EXPECT_EQ(error, "路径中的链接绕成了一个圈");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "(errno " + std::to_string(ELOOP) + ")"));
}

TEST_F(StorageTest, RefusesNamesThatLeaveThePrivateFolder) {
  // Two dots in a row are refused even where they are no step up, as in x..json. A backslash is
  // refused although Linux allows it in a file name.
  for (const char* bad : {"", ".", "..", "../save.json", "a/b.json", "a\\b.json", "/etc/passwd", "x..json"}) {
    std::string error;
    EXPECT_FALSE(engine::Storage::ValidName(bad)) << bad;
    EXPECT_FALSE(engine::Storage::WriteAtomic(bad, "x", &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
    EXPECT_FALSE(engine::Storage::Read(bad)) << bad;
    EXPECT_FALSE(engine::Storage::Exists(bad)) << bad;
    EXPECT_FALSE(engine::Storage::Remove(bad)) << bad;
  }
  // The length 3 keeps the zero byte inside the string. Without it the string would end there and
  // be the plain name "a".
  EXPECT_FALSE(engine::Storage::ValidName(std::string("a\0b", 3)));
  EXPECT_TRUE(engine::Storage::ValidName("存档1.json"));
  EXPECT_FALSE(fs::exists(fs::path(oldRoot).parent_path() / "save.json"));
}

TEST(RandomTest, SeedsRepeatAndIntegerRangesIncludeBothEnds) {
  engine::Random::Seed(7);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(engine::Random::Range(0, 100));
  engine::Random::Seed(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine::Random::Range(0, 100), first[i]);

  std::set<int> seen;
  // With three equally likely values, 2000 draws practically cannot miss one, so a missing end
  // means the range is wrong.
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(1, 3);
    ASSERT_TRUE(v >= 1 && v <= 3) << v;
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  for (int i = 0; i < 2000; ++i) {
    float v = engine::Random::Value();
    ASSERT_TRUE(v >= 0.0f && v < 1.0f) << v;
    // Float arguments pick another overload. Its top end may be reached, while Value stays below
    // 1.
    float f = engine::Random::Range(-2.0f, 2.0f);
    ASSERT_TRUE(f >= -2.0f && f <= 2.0f) << f;
  }
}

TEST(RandomTest, ScriptedDrawsComeBackInOrderWithinTheAskedRange) {
  // Eight draws for the eight calls below: each call takes the next one and fits it to its own
  // range, so the order of the calls matters. The third draw, -4, asked for between 1 and 3,
  // becomes 1.
  engine::Random::Script({2, 9, -4, 2.6, 0.25, 1.0, -0.5, 7.5});
  EXPECT_EQ(engine::Random::Range(1, 3), 2);
  EXPECT_EQ(engine::Random::Range(1, 3), 3) << "clamped to the top";
  EXPECT_EQ(engine::Random::Range(1, 3), 1) << "clamped to the bottom";
  EXPECT_EQ(engine::Random::Range(0, 10), 3) << "rounded";
  EXPECT_FLOAT_EQ(engine::Random::Value(), 0.25f);
  EXPECT_LT(engine::Random::Value(), 1.0f) << "a unit draw stays below 1";
  EXPECT_EQ(engine::Random::Value(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Random::Range(0.0f, 5.0f), 5.0f);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 0u);
  // NaN compares false with both ends, so a plain clamp would let it through. The draw gives the
  // bottom of the range, 4.
  engine::Random::PushDraw(NAN);
  EXPECT_EQ(engine::Random::Range(4, 8), 4);
}

TEST(RandomTest, AnEmptyRangeDrawsNothing) {
  engine::LogCapture log;
  engine::Random::Script({2});
  // A top below the bottom, such as the last index of an empty list (0 to -1), returns the bottom,
  // logs a warning and takes nothing from the script.
  EXPECT_EQ(engine::Random::Range(0, -1), 0);
  EXPECT_EQ(engine::Random::Range(10, 3), 10);
  EXPECT_EQ(engine::Random::ScriptedLeft(), 1u) << "the scripted draw is still there for the next real range";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
  // The unused 2 would otherwise be handed to the next draw made in the process, in whichever test
  // that is.
  engine::Random::ClearScript();
}

TEST(LogTest, CapturesRecordLevelsAndTakeMessagesLiterally) {
  engine::LogCapture outer;
  {
    engine::LogCapture inner;
    // The message is not a format string: %s and %d must arrive unchanged, as no arguments come
    // with them.
    engine::Log::Info("读取 %s %d");
    engine::Log::Warning("careful");
    engine::Log::Error("broken");
    EXPECT_EQ(inner.entries().size(), 3u);
    EXPECT_EQ(inner.entries()[0].message, "读取 %s %d");
    EXPECT_TRUE(inner.Contains(engine::LogLevel::Warning, "care"));
    EXPECT_FALSE(inner.Contains(engine::LogLevel::Error, "care"));
    EXPECT_EQ(inner.Count(engine::LogLevel::Error), 1u);
    inner.Clear();
    EXPECT_FALSE(inner.Contains("broken"));
  }
  engine::Log::Error("after");
  // The outer capture also got the three messages logged while the inner one was open, and
  // clearing the inner one did not touch them: 3 + 1 = 4.
  EXPECT_EQ(outer.entries().size(), 4u);
}

}  // namespace

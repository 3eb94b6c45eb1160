/*
 * These tests pin down when the engine runs component callbacks, frees destroyed objects, swaps
 * scenes and delivers events. Recorder and Follower push one text per callback into the list
 * behind Calls(), and many tests compare that list with one exact sequence, so a missing, extra or
 * misplaced callback fails alike. Frames are stepped by hand through Engine::Frame, and lambdas
 * stored in components or scene builders create, destroy or load from inside a callback. The list
 * is shared by all objects, so a test interested in only part of a run clears it first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Destroy;
using engine::Engine;
using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using testsupport::Calls;
using Strings = std::vector<std::string>;

// Records every callback as "<object name>.<callback>"; hooks let a test act inside a callback.
class Recorder : public engine::Component {
 public:
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroy;
  // Raised before the hook runs, so a hook sees 1 during the first Update.
  int updates = 0;

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    ++updates;
    Record("Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { Record("OnDisable"); }
  // The entry is pushed before the hook, so whatever the hook causes is listed after
  // "<name>.OnDestroy".
  void OnDestroy() override {
    Record("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

 private:
  // The name is read at the moment of the call, so it must still be readable while the object is
  // being torn down.
  void Record(const char* what) { Calls().push_back(name() + "." + what); }
};

class LifecycleTest : public testsupport::EngineFixture {
 protected:
  // The tests compare the whole list, so entries left from before would fail them.
  void SetUp() override { Calls().clear(); }
};

TEST_F(LifecycleTest, CallbacksRunInOrderAndDestroyWaitsForTheEndOfTheFrame) {
  GameObject* object = GameObject::Create("a");
  auto* recorder = object->AddComponent<Recorder>();
  EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable"})) << "creation callbacks run inside AddComponent";

  // Two frames tell the once-only Start from the repeated Update: one Start, then one Update per
  // frame.
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));

  Calls().clear();
  // The handle is taken while the component is alive, so the check below shows that an existing
  // handle turns null, not just that a new one cannot be made.
  Ref<Recorder> ref(recorder);
  Destroy(object);
  EXPECT_FALSE(ref) << "a handle reads null as soon as Destroy was called";
  EXPECT_TRUE(Calls().empty()) << "OnDestroy waits for the end of the frame";
  // The object is still in memory when this frame begins. It is passed over by Update and freed at
  // the end, with OnDisable ahead of OnDestroy.
  Engine::Frame(0.1f);
  EXPECT_EQ(Calls(), (Strings{"a.OnDisable", "a.OnDestroy"})) << "a flagged object gets no Update";
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
}

TEST_F(LifecycleTest, ObjectsMadeDuringAFrameStartInTheNextOne) {
  auto* spawner = GameObject::Create("spawner")->AddComponent<Recorder>();
  spawner->onUpdate = [](Recorder& self) {
    // The guard limits this to one spawn; without it the second frame would create another object
    // and add its entries to the list.
    if (self.updates == 1) GameObject::Create("spawned")->AddComponent<Recorder>();
  };
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  // In frame 1 the new object gets Awake and OnEnable at once, in the middle of the spawner's
  // Update, but no Start or Update. In frame 2 its Start comes even before the older spawner's
  // Update, because the Start pass covers all objects first.
  EXPECT_EQ(Calls(), (Strings{"spawner.Awake", "spawner.OnEnable", "spawner.Start", "spawner.Update", "spawned.Awake",
                              "spawned.OnEnable", "spawned.Start", "spawner.Update", "spawned.Update"}))
      << "the Start pass comes before the Update pass, each in creation order";
}

TEST_F(LifecycleTest, AFrameInsideAFrameIsRefused) {
  auto* nested = GameObject::Create("nested")->AddComponent<Recorder>();
  // If the inner call were accepted, it would run this same Update again and recurse without end.
  nested->onUpdate = [](Recorder&) { Engine::Frame(0.1f); };
  engine::LogCapture log;
  Engine::Frame(0.1f);
  EXPECT_EQ(nested->updates, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "inside a frame"));
  // The refused call does not count as a frame either: one outer call, one Update, a count of 1.
  EXPECT_EQ(engine::Time::frameCount(), 1u);
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndStartOnlyOnce) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  // The child is never switched off itself here; it is inactive only through its parent, which is
  // enough to hold back Awake.
  GameObject* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>();
  Engine::Frame(0.1f);
  EXPECT_TRUE(Calls().empty()) << "an inactive object is not even awoken";

  parent->SetActive(true);
  Engine::Frame(0.1f);
  // Switching off and on again gives one OnDisable and one OnEnable. The frame run in between adds
  // nothing, and the frame after it brings Update without a second Awake or Start.
  child->SetActive(false);
  Engine::Frame(0.1f);
  child->SetActive(true);
  Engine::Frame(0.1f);
  EXPECT_EQ(Calls(),
            (Strings{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(LifecycleTest, SceneLoadBuildsThenAwakensThenRaisesLoadedThenStarts) {
  SceneManager::Register("First", [] {
    GameObject::Create("a")->AddComponent<Recorder>();
    GameObject::Create("b")->AddComponent<Recorder>();
    // This entry comes first in the result although both components were added before it. Inside a
    // scene builder, creation callbacks are held back until the builder returns, unlike a plain
    // AddComponent outside a load.
    Calls().push_back("built");
  });
  // Subscribed before the load, since the notification is raised within LoadScene and a later
  // subscriber would miss it.
  SceneManager::sceneLoaded().Subscribe([](const std::string& name) { Calls().push_back("loaded " + name); });
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  Engine::Frame(0.1f);
  // Everything up to "loaded First" happens inside LoadScene. Only the Start and Update entries
  // come from the frame, so a listener runs before any object of the scene has started.
  EXPECT_EQ(Calls(), (Strings{"built", "a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "loaded First", "a.Start",
                              "b.Start", "a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, LoadRequestedDuringAFrameTakesEffectAtItsEnd) {
  SceneManager::Register("First", [] {
    auto* a = GameObject::Create("a")->AddComponent<Recorder>();
    // The hook fires only once, because the object holding it is gone by the end of this frame.
    a->onUpdate = [](Recorder&) {
      SceneManager::LoadScene("Second");
      Calls().push_back("still " + SceneManager::ActiveSceneName());
    };
    GameObject::Create("b")->AddComponent<Recorder>();
  });
  SceneManager::Register("Second", [] { GameObject::Create("n")->AddComponent<Recorder>(); });
  SceneManager::LoadScene("First");
  Engine::Frame(0.1f);
  // The request does not cut the frame short: b still gets its Update. Then the old scene is torn
  // down completely before the new object is awoken, and that object has no Start yet because no
  // further frame was run.
  EXPECT_EQ(Calls(),
            (Strings{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "still First",
                     "b.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy", "n.Awake", "n.OnEnable"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  // A refusal also leaves the running scene alone, as the next check shows.
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere")) << "an unknown scene is refused";
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
}

TEST_F(LifecycleTest, KeptObjectsSurviveLoadsAndOthersDoNot) {
  // An empty builder is enough here: loading the same name again still unloads what the tests
  // added to the scene by hand.
  SceneManager::Register("S", [] {});
  SceneManager::LoadScene("S");
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* child = GameObject::Create("child", keeper);
  // No pointer is kept to this one, since the second load frees it; it can only be looked up by
  // name afterwards.
  GameObject::Create("plain");
  engine::DontDestroyOnLoad(child);  // moves the whole root
  SceneManager::LoadScene("S");
  // Comparing pointers shows that the very same objects survived, not new ones under the same
  // names.
  EXPECT_EQ(SceneManager::Find("keeper"), keeper);
  EXPECT_EQ(SceneManager::Find("child"), child);
  EXPECT_EQ(keeper->scene(), SceneManager::KeptScene());
  EXPECT_EQ(SceneManager::Find("plain"), nullptr);
}

TEST_F(LifecycleTest, SetParentMovesObjectsBetweenTheKeptAndTheActiveScene) {
  SceneManager::Register("S", [] {});
  SceneManager::LoadScene("S");
  GameObject* kept = GameObject::Create("kept");
  engine::DontDestroyOnLoad(kept);
  GameObject* scenic = GameObject::Create("scenic");
  GameObject* goesToKept = GameObject::Create("goesToKept", scenic);
  GameObject* goesToScene = GameObject::Create("goesToScene", kept);
  GameObject* keptRoot = GameObject::Create("keptRoot", kept);

  // Moving under a new parent also moves the object into that parent's scene, in both directions.
  // The reload further down shows that this decides who survives.
  goesToKept->SetParent(kept);
  goesToScene->SetParent(scenic);
  keptRoot->SetParent(nullptr);  // a root of the scene it was in: the kept one
  EXPECT_EQ(goesToKept->scene(), SceneManager::KeptScene());
  EXPECT_EQ(goesToScene->scene(), SceneManager::ActiveScene());
  EXPECT_EQ(keptRoot->scene(), SceneManager::KeptScene());
  EXPECT_EQ(keptRoot->parent(), nullptr);

  // The first move above put goesToKept under kept, so accepting this would close a loop with no
  // root.
  kept->SetParent(goesToKept);  // its own descendant: refused
  EXPECT_EQ(kept->parent(), nullptr);

  SceneManager::LoadScene("S");
  EXPECT_EQ(SceneManager::Find("goesToKept"), goesToKept);
  EXPECT_EQ(SceneManager::Find("keptRoot"), keptRoot);
  // It was created under a kept object but now dies with the scene, because membership follows the
  // current parent and not the place of birth.
  EXPECT_EQ(SceneManager::Find("goesToScene"), nullptr);
  EXPECT_EQ(SceneManager::Find("scenic"), nullptr);
}

TEST_F(LifecycleTest, FindSkipsFlaggedAndInactiveObjects) {
  GameObject* root = GameObject::Create("root");
  GameObject* doomed = GameObject::Create("item", root);
  doomed->AddComponent<Recorder>();
  GameObject* hidden = GameObject::Create("item", root);
  // Switched off before its component is added, so that component is never awoken, yet the
  // searches that include inactive objects still find it.
  hidden->SetActive(false);
  auto* hiddenRecorder = hidden->AddComponent<Recorder>();

  Destroy(doomed);
  EXPECT_EQ(SceneManager::Find("item"), nullptr);
  // The second argument lets inactive objects in. The flagged one has the same name and was
  // created earlier, but is still passed over.
  EXPECT_EQ(SceneManager::Find("item", true), hidden);
  EXPECT_EQ(root->FindChild("item"), hidden) << "FindChild sees inactive children but never flagged ones";
  EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(true), hiddenRecorder);
  EXPECT_EQ(SceneManager::FindObjectsOfType<Recorder>(true).size(), 1u);
  // Destroying an object flags its components too, so even a direct lookup on it finds nothing.
  EXPECT_EQ(doomed->GetComponent<Recorder>(), nullptr);

  Destroy(hiddenRecorder);  // a component alone
  EXPECT_EQ(hidden->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(true), nullptr);
  Engine::Frame(0.1f);
  // The flush takes the flagged child out of its parent's list, leaving the hidden one of the two.
  // That object survives because only its component was destroyed.
  EXPECT_EQ(root->childCount(), 1u);
  EXPECT_TRUE(hidden->components().empty());
}

TEST_F(LifecycleTest, AComponentMayDestroyItsOwnObjectInsideUpdate) {
  auto* first = GameObject::Create("first")->AddComponent<Recorder>();
  first->onUpdate = [](Recorder& self) {
    // Destroy only flags the object, so the component and the lambda stored in it stay alive until
    // this callback has returned; the name read below depends on that.
    Destroy(self.gameObject());
    Destroy(self.gameObject());  // twice is harmless
    Calls().push_back("after destroy " + self.name());
  };
  GameObject::Create("second")->AddComponent<Recorder>();
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  // The first object is torn down at the end of frame 1, after the second one has had its Update.
  // Frame 2 therefore adds a single entry.
  EXPECT_EQ(Calls(), (Strings{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "first.Start",
                              "second.Start", "first.Update", "after destroy first", "second.Update", "first.OnDisable",
                              "first.OnDestroy", "second.Update"}));
}

// Draws what the frame's routines changed: its LateUpdate comes after every routine of the frame.
class Follower : public engine::Component {
 public:
  std::function<void(Follower&)> onUpdate;

 protected:
  void Update() override {
    Calls().push_back(name() + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Calls().push_back(name() + ".LateUpdate"); }
};

TEST_F(LifecycleTest, LateUpdateFollowsTheFramesRoutinesAndSkipsWhatIsOff) {
  auto* page = GameObject::Create("page")->AddComponent<Follower>();
  page->onUpdate = [](Follower& self) {
    // Update has already pushed its own entry, so the list holds exactly 1 on the first call and
    // more on later ones. This makes the hook act once, and it works because this class records
    // nothing at creation.
    if (Calls().size() > 1) return;
    // The lambda object is gone once this statement ends, while the routine resumes a frame later.
    // That works because it captures nothing; a captured value would be read from a dead object.
    self.StartRoutine([]() -> engine::Routine {
      Calls().push_back("step 1");
      co_await engine::NextFrame{};
      Calls().push_back("step 2");
    }());
    GameObject::Create("late")->AddComponent<Follower>();  // starts in the next frame
  };
  auto* off = GameObject::Create("off")->AddComponent<Follower>();
  // A disabled component gets neither Update nor LateUpdate, so this name never shows up in the
  // list.
  off->SetEnabled(false);
  Engine::Frame(0.1f);
  Engine::Frame(0.1f);
  // StartRoutine runs to the first wait at once, which puts "step 1" inside the page's Update. In
  // the second frame the routine resumes after both Updates and before both LateUpdates.
  EXPECT_EQ(Calls(), (Strings{"page.Update", "step 1", "page.LateUpdate", "page.Update", "late.Update", "step 2",
                              "page.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, AComponentAddedToAnObjectBeingDestroyedGoesWithIt) {
  GameObject* doomed = GameObject::Create("doomed");
  Destroy(doomed);
  // The call still returns a component, but one that shares its owner's fate: the handle reads
  // null from the start.
  engine::Ref<Recorder> late(doomed->AddComponent<Recorder>());
  EXPECT_FALSE(late);
  EXPECT_TRUE(Calls().empty()) << "it is never awoken";
  Engine::Frame(0.1f);
  // One flush frees the object together with the component added after the flag was set.
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
}

TEST_F(LifecycleTest, DestroyInsideOnDestroyIsFlushedInTheSameFrame) {
  GameObject* other = GameObject::Create("other");
  other->AddComponent<Recorder>();
  auto* first = GameObject::Create("first")->AddComponent<Recorder>();
  // The other object gets flagged while the flush is already under way, so the flush has to take
  // in new entries before the frame ends. One that worked through a fixed list would leave it
  // alive and the count above zero.
  first->onDestroy = [other](Recorder&) { Destroy(other); };
  Destroy(first->gameObject());
  Engine::Frame(0.1f);
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
}

TEST_F(LifecycleTest, SceneLoadsRequestedFromOnDestroyAreAppliedAfterTheCurrentOne) {
  // During the end-of-frame flush, during the unload of a load, and during shutdown.
  SceneManager::Register("A", [] {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->onDestroy = [](Recorder&) {
      // The result of LoadScene is printed as 1 or 0, so the list also tells whether the request
      // was accepted.
      Calls().push_back("load from OnDestroy: " + std::to_string(SceneManager::LoadScene("B")));
    };
  });
  SceneManager::Register("B", [] { GameObject::Create("b")->AddComponent<Recorder>(); });
  SceneManager::Register("C", [] { GameObject::Create("c")->AddComponent<Recorder>(); });

  SceneManager::LoadScene("A");
  // The call unloads A, whose teardown queues B. C is still built and awoken in full, then
  // unloaded again for B, all before this call returns.
  SceneManager::LoadScene("C");  // a's OnDestroy asks for B while C is being loaded
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
  EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "load from OnDestroy: 1",
                              "c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy", "b.Awake", "b.OnEnable"}));

  SceneManager::LoadScene("A");
  // Here the request comes from the end-of-frame flush instead of from an unload, and it is
  // carried out before Frame returns.
  Destroy(SceneManager::Find("a"));
  Engine::Frame(0.1f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "B");

  SceneManager::LoadScene("A");
  // Cleared after the load, so that the comparison holds nothing but what shutdown causes.
  Calls().clear();
  Engine::Shutdown();
  // During shutdown the request is refused, shown by the 0. Accepting it would build a new scene
  // while everything is being taken down.
  EXPECT_EQ(Calls(), (Strings{"a.OnDisable", "a.OnDestroy", "load from OnDestroy: 0"}));
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
}

TEST_F(LifecycleTest, LoadsRequestedWhileBuildingOrFromSceneLoadedFollowInOrder) {
  // The builder asks for another scene while its own is still being built. The request waits, so
  // Gate is finished and reported before Title begins.
  SceneManager::Register("Gate", [] { SceneManager::LoadScene("Title"); });
  SceneManager::Register("Title", [] { GameObject::Create("title"); });
  Strings loaded;
  SceneManager::sceneLoaded().Subscribe([&](const std::string& name) { loaded.push_back(name); });
  SceneManager::LoadScene("Gate");
  EXPECT_EQ(loaded, (Strings{"Gate", "Title"})) << "each load is reported under its own name";
  EXPECT_NE(SceneManager::Find("title"), nullptr);

  // A scene that reloads itself forever is stopped instead of hanging the program.
  SceneManager::Register("Loop", [] { SceneManager::LoadScene("Loop"); });
  engine::LogCapture log;
  // Each build queues the next one, so the queue would never run dry by itself. That this call
  // returns at all is part of the check.
  SceneManager::LoadScene("Loop");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "keep requesting"));
}

TEST_F(LifecycleTest, LoadsRequestedFromCallbacksOutsideAFrameWaitForTheCallbackToEnd) {
  // A tap handled outside a frame: the first listener loads the next scene, the ones after it
  // still run on a live button, and the load happens once the tap is over.
  engine::Event<> onClick;
  SceneManager::Register("Menu", [] { GameObject::Create("menu")->AddComponent<Recorder>(); });
  SceneManager::Register("Game", [] { GameObject::Create("game"); });
  SceneManager::LoadScene("Menu");
  auto* menu = SceneManager::FindObjectOfType<Recorder>();
  onClick.Subscribe(menu, [] { SceneManager::LoadScene("Game"); });
  // This listener uses the component, so it would touch a dead object, or be skipped, if the first
  // listener's load ran straight away.
  onClick.Subscribe(menu, [menu] { Calls().push_back("second listener on " + menu->name()); });
  Calls().clear();
  onClick.Invoke();
  // The second listener comes ahead of the teardown entries: the load waited for the whole Invoke
  // and then ran before it returned.
  EXPECT_EQ(Calls(), (Strings{"second listener on menu", "menu.OnDisable", "menu.OnDestroy"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");

  // The same for a creation callback run by AddComponent at the top level.
  Calls().clear();
  GameObject* host = GameObject::Create("host");
  host->AddComponent<Recorder>();
  // Awake asks for the load and OnEnable reports the active scene, which shows that the wait
  // covers both creation callbacks and not only the one that asked.
  struct Loader : engine::Component {
    void Awake() override { SceneManager::LoadScene("Menu"); }
    void OnEnable() override {
      Calls().push_back(std::string("enabled while still in ") + SceneManager::ActiveSceneName());
    }
  };
  // By the time this returns, the load has destroyed the host with both components, so neither the
  // result nor the host may be used afterwards.
  host->AddComponent<Loader>();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
  EXPECT_EQ(Calls(), (Strings{"host.Awake", "host.OnEnable", "enabled while still in Game", "host.OnDisable",
                              "host.OnDestroy", "menu.Awake", "menu.OnEnable"}));
}

TEST_F(LifecycleTest, ShutdownLeavesNoObjectsEvenWhenOnDestroyMakesNewOnes) {
  SceneManager::Register("S", [] {});
  SceneManager::LoadScene("S");
  auto* kept = GameObject::Create("kept")->AddComponent<Recorder>();
  engine::DontDestroyOnLoad(kept->gameObject());
  // Like a singleton reached from a teardown: a kept object's OnDestroy makes a new kept object.
  kept->onDestroy = [](Recorder&) {
    // The new object has a recorder without a hook, so tearing it down makes nothing further and
    // the cleanup can come to an end.
    GameObject* late = GameObject::Create("late");
    engine::DontDestroyOnLoad(late);
    late->AddComponent<Recorder>();
  };
  auto* scenic = GameObject::Create("scenic")->AddComponent<Recorder>();
  // This object appears while the scene's own objects are being destroyed, so a single pass over
  // those known beforehand would miss it.
  scenic->onDestroy = [](Recorder&) { GameObject::Create("orphan"); };
  Engine::Shutdown();
  EXPECT_EQ(engine::Object::LiveCount(), 0u);
  // The kept scene itself can still be asked after shutdown; only its objects are gone.
  EXPECT_TRUE(SceneManager::KeptScene()->roots().empty());
  EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST_F(LifecycleTest, SubscriptionsEndWithTheirOwner) {
  engine::Event<int> event;
  auto* owner = GameObject::Create("owner")->AddComponent<Recorder>();
  std::vector<int> got;
  event.Subscribe(owner, [&](int v) { got.push_back(v); });
  // Subscribed without an owner, so it outlasts the other one; the factor of ten tells the two
  // apart in the result.
  event.Subscribe([&](int v) { got.push_back(v * 10); });
  event.Invoke(1);
  Destroy(owner);
  event.Invoke(2);  // the owner is only flagged, and already hears nothing
  Engine::Frame(0.1f);
  event.Invoke(3);
  // Invoke(1) reaches both and gives 1 and 10. Invoke(2) and Invoke(3) reach only the subscription
  // without an owner, giving 20 and 30.
  EXPECT_EQ(got, (std::vector<int>{1, 10, 20, 30}));
  EXPECT_EQ(event.Count(), 1u);
}

TEST_F(LifecycleTest, SubscribersMayUnsubscribeAndSubscribeDuringInvoke) {
  engine::Event<> event;
  Strings heard;
  // Declared ahead of the lambdas, which capture them by reference. The ids are filled in only
  // once Subscribe returns, and are read later during Invoke.
  uint64_t self = 0, later = 0;
  self = event.Subscribe([&] {
    heard.push_back("self");
    event.Unsubscribe(self);
  });
  event.Subscribe([&] {
    heard.push_back("remover");
    event.Unsubscribe(later);
    // Runs on each Invoke, so a new subscriber is added every time; one added during a round is
    // first called in the next.
    event.Subscribe([&] { heard.push_back("added"); });
  });
  later = event.Subscribe([&] { heard.push_back("later"); });
  event.Subscribe(nullptr);  // an empty callback is skipped, never called
  event.Invoke();
  EXPECT_EQ(heard, (Strings{"self", "remover"})) << "removed ones are skipped, added ones wait";
  heard.clear();
  event.Invoke();
  // The remover runs again and adds a second "added", which has to wait. Only the one from the
  // first round is heard, and unsubscribing the same id again changes nothing.
  EXPECT_EQ(heard, (Strings{"remover", "added"}));
}

TEST_F(LifecycleTest, ACallbackMayFreeTheEventItIsCalledFrom) {
  struct Holder {
    engine::Event<> changed;
  };
  auto* holder = new Holder;
  int calls = 0;
  holder->changed.Subscribe([&] {
    ++calls;
    // This frees the event and the callback being run, so nothing captured may be touched after
    // it. Invoke in turn must notice that its event is gone before it looks for the next
    // subscriber.
    delete holder;
  });
  holder->changed.Subscribe([&] { ++calls; });
  holder->changed.Invoke();
  EXPECT_EQ(calls, 1) << "the rest of an event that is gone is not called";
}

}  // namespace

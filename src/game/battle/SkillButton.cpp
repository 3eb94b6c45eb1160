/*
 * Runs one skill entry of the battle screen: it finds its child widgets, shows the skill's name
 * and effect, and turns pointer events into a selection or a look at the info panel. Pressing
 * starts a timed routine that opens the panel; releasing stops that routine, then either reports
 * the skill through the callback or closes the panel. The two sides share the press time and the
 * long-press flag.
 */
#include "game/battle/SkillButton.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/PointerEvents.h"

namespace game {

namespace {

engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

const char* Found(bool found) { return found ? "已找到" : "未找到"; }

}  // namespace

void SkillButton::Awake() { Bind(); }

void SkillButton::Bind() {
  // Both Awake and Initialize call this, in either order; a second pass would subscribe the
  // pointer handlers again.
  if (bound_) return;
  bound_ = true;
  engine::GameObject* self = gameObject();
  if (!skillNameText) {
    engine::Text* label = nullptr;
    for (const auto& child : self->children()) {
      if ((label = child->GetComponentInChildren<engine::Text>(true))) break;
    }
    // A child named SkillName wins over the first text found above, which serves only as a
    // fallback.
    if (engine::Text* named = TextOf(self->FindDescendant("SkillName"))) label = named;
    skillNameText = label;
    if (!label) engine::Log::Error("SkillButton: 未找到 SkillName 组件！");
  }
  if (!skillEffectText) {
    skillEffectText = TextOf(self->FindDescendant("Skilleffect"));
    if (!skillEffectText) engine::Log::Error("SkillButton: 未找到 Skilleffect 组件！");
  }
  if (!button) button = self->GetComponent<engine::Button>();
  if (!infoPanel) infoPanel = self->FindDescendant("InfoPanel");
  // ShowInfoPanel toggles, so the panel has to start hidden for the first long press to open it.
  if (engine::GameObject* panel = infoPanel.get()) panel->SetActive(false);

  engine::PointerEvents* pointer = self->GetComponent<engine::PointerEvents>();
  if (!pointer) pointer = self->AddComponent<engine::PointerEvents>();
  pointer->onPointerDown.Subscribe(this, [this] { OnPointerDown(); });
  pointer->onPointerUp.Subscribe(this, [this] { OnPointerUp(); });

  engine::Log::Info(std::string("SkillButton 初始化 - 名称文本:") + Found(static_cast<bool>(skillNameText)) +
                    ", 效果文本:" + Found(static_cast<bool>(skillEffectText)) +
                    ", 信息面板:" + Found(static_cast<bool>(infoPanel)));
}

void SkillButton::Initialize(std::shared_ptr<SkillData> skillData, SelectCallback onSelected) {
  if (!skillData) {
    engine::Log::Error("SkillButton.Initialize: skillData 为空！");
    return;
  }
  Bind();
  skill = std::move(skillData);
  onSkillSelected = std::move(onSelected);
  if (engine::Text* name = skillNameText.get()) name->SetText(skill->SkillName);
  if (engine::Text* effect = skillEffectText.get()) effect->SetText(skill->GetFormattedEffect());
  // Taps arrive through the pointer events, so click listeners on the Button itself are dropped.
  if (engine::Button* b = button.get()) b->RemoveAllListeners();
}

void SkillButton::OnPointerDown() {
  isPointerDown = true;
  pressTime = engine::Time::time();
  // A timer left from an earlier press could otherwise fire too soon during this one.
  if (longPressRoutine) StopRoutine(longPressRoutine);
  longPressRoutine = StartRoutine(LongPressCheck());
}

engine::Routine SkillButton::LongPressCheck() {
  co_await engine::WaitForSeconds{longPressDuration};
  if (isPointerDown) {
    isLongPressTriggered = true;
    ShowInfoPanel();
  }
}

void SkillButton::OnPointerUp() {
  isPointerDown = false;
  if (longPressRoutine) StopRoutine(longPressRoutine);
  longPressRoutine = {};
  // Pressed at 10.0 and released at 10.3, the entry is selected; released at 10.7 after the panel
  // opened, it is not. A release past the half second but before the routine resumes does neither.
  if (engine::Time::time() - pressTime < longPressDuration && !isLongPressTriggered) OnButtonClick();
  // The description shown by a long press is there while the button is held.
  if (engine::GameObject* panel = infoPanel.get(); isLongPressTriggered && panel && panel->activeSelf())
    panel->SetActive(false);
  // Cleared last, because both tests above need it; left set, it would swallow the next tap.
  isLongPressTriggered = false;
}

void SkillButton::OnButtonClick() {
  if (skill) {
    engine::Log::Info("单击技能: " + skill->SkillName);
    if (onSkillSelected) onSkillSelected(skill);
  }
  if (engine::GameObject* panel = infoPanel.get(); panel && panel->activeSelf()) panel->SetActive(false);
}

void SkillButton::ShowInfoPanel() {
  engine::GameObject* panel = infoPanel.get();
  if (!panel) {
    engine::Log::Warning("SkillButton: 信息面板未设置！");
    return;
  }
  bool show = !panel->activeSelf();
  panel->SetActive(show);
  engine::Log::Info("长按技能 [" + (skill ? skill->SkillName : std::string()) + "]，信息面板" +
                    (show ? "显示" : "隐藏"));
}

void SkillButton::OnDestroy() {
  // The routine uses this component's members, so it must not outlive it.
  if (longPressRoutine) StopRoutine(longPressRoutine);
  longPressRoutine = {};
}

}  // namespace game

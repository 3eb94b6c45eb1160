/*
 * Loads recipes from a JSON table and turns materials in ItemStorage into products, with a
 * countdown that decides whether campfire recipes may be made. Loading starts from Awake, resolves
 * product and material names to item ids and drops a row whole when one of them is unknown.
 * CanDisplayRecipe, CanCraft and Craft build on one another: each runs the checks of the one
 * before, and the refusal text travels back through failReason until Craft shows it to the player.
 * EnableCooking starts the countdown and Update runs it down. Owned amounts are not kept here but
 * asked from ItemStorage on each check.
 */
#include "game/backpack/CraftingManager.h"

#include <algorithm>
#include <exception>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/backpack/CraftingUIManager.h"
#include "game/backpack/ItemStorage.h"
#include "game/core/Information.h"

namespace game {

namespace {

void Tell(const std::string& message) { single<Information>::Instance()->ShowInformation(message); }

std::string Trim(const std::string& text) {
  const char* spaces = " \t\r\n";
  size_t first = text.find_first_not_of(spaces);
  // Text made only of blanks gives an empty string, which LoadAllRecipes reports as a missing
  // material name. Returning here also keeps npos out of the arithmetic below.
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(spaces);
  return text.substr(first, last - first + 1);
}

// The first `count` characters of a UTF-8 text (whole characters only).
std::string Utf8Head(const std::string& text, size_t count) {
  // Each round steps over one lead byte and then over its continuation bytes (10xxxxxx), so valid
  // text is not cut inside a character: for "木a" and a count of 1, i stops at 3.
  size_t i = 0;
  for (size_t n = 0; i < text.size() && n < count; ++n) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return text.substr(0, i);
}

// Counts the bytes that are not continuation bytes: "木a" has 4 bytes and gives 2.
size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// The description is built on the first call and shared by later ones. Besides mapping the JSON
// keys to fields, it ties the length of RequiredQuantity to the number of names in Recipe.
const TableShape<CraftingManager::SynthesisEntry>& SynthesisTableShape() {
  static const TableShape<CraftingManager::SynthesisEntry> shape{
      "SynthesisTable.json",
      false,
      {
          {"MethodOfProduction", &CraftingManager::SynthesisEntry::MethodOfProduction},
          {"FinishedProduct", &CraftingManager::SynthesisEntry::FinishedProduct},
          {"Recipe", &CraftingManager::SynthesisEntry::Recipe},
          {"RequiredQuantity", &CraftingManager::SynthesisEntry::RequiredQuantity},
      },
      {.lengths = {{"RequiredQuantity", " Recipe 中的材料",
                    [](const engine::json::Json& row) -> std::optional<size_t> {
                      // The expected length comes from the same splitter the loader uses, so both
                      // count alike: "[木材,石头]" calls for 2 quantities. A Recipe that cannot be
                      // read gives no length to compare with.
                      std::string recipe;
                      if (!engine::json::Read(engine::json::Field(row, "Recipe"), recipe)) return std::nullopt;
                      return CraftingManager::SplitRecipeNames(recipe).size();
                    }}}},
  };
  return shape;
}

bool ReadSimple(const engine::json::Json& json, CraftingManager::SynthesisEntry& out) {
  // Anything but an object is refused before out is touched.
  if (!json.is_object()) return false;
  using engine::json::Get;
  SynthesisTableShape().Read(json, out);
  // Works on the quantities just read, so it has to follow Read. The range for each is 1 to 99.
  engine::json::TableScope::Hold(out.RequiredQuantity, 1, 99, "RequiredQuantity");
  return true;
}

namespace {

// Shared by ReadSynthesisTable and LoadAllRecipes, so that both turn rows into entries in the same
// way.
CraftingManager::SynthesisEntryArray ReadEntries(const engine::json::Json& entries) {
  CraftingManager::SynthesisEntryArray out;
  engine::json::ForEachRow("SynthesisTable.json", entries, [&](const engine::json::Json& row) {
    CraftingManager::SynthesisEntry entry;
    ReadSimple(row, entry);
    out.entries.push_back(std::move(entry));
  });
  return out;
}

}  // namespace

// Takes the same steps as the start of LoadAllRecipes, but without its logging and without
// touching the loaded recipes. "[]" gives a table with no entries, not an empty optional.
std::optional<CraftingManager::SynthesisEntryArray> CraftingManager::ReadSynthesisTable(const std::string& text) {
  auto root = engine::json::Parse("{\"entries\":" + text + "}");
  const engine::json::Json* entries = root && root->is_object() ? engine::json::Field(*root, "entries") : nullptr;
  if (!entries || !entries->is_array()) return std::nullopt;
  return ReadEntries(*entries);
}

// "[木材, 石头]" gives "木材" and " 石头", the blank included. The result has at least one element: an
// empty recipe gives one empty name, and a trailing comma adds another, which lets the loader
// notice the gap.
std::vector<std::string> CraftingManager::SplitRecipeNames(const std::string& recipe) {
  size_t begin = 0, end = recipe.size();
  while (begin < end && (recipe[begin] == '[' || recipe[begin] == ']')) ++begin;
  while (end > begin && (recipe[end - 1] == '[' || recipe[end - 1] == ']')) --end;
  std::string inner = recipe.substr(begin, end - begin);
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    size_t comma = inner.find(',', start);
    names.push_back(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return names;
}

void CraftingManager::Awake() {
  // The base class goes first, since the registration tested next depends on it. An instance that
  // is not registered leaves without reading the table.
  single::Awake();
  if (!IsRegistered()) return;
  LoadAllRecipes();
}

void CraftingManager::LoadAllRecipes() {
  engine::Log::Info("LoadAllRecipes 被调用了");
  engine::Log::Info("=== LoadAllRecipes 开始执行 ===");
  // Cleared before anything can fail, so an unreadable table leaves no recipes instead of the
  // earlier ones. From here on, a problem with the table ends the load, while a problem with a row
  // skips only that row.
  allRecipes.clear();
  auto text = engine::Resources::LoadText("SynthesisTable");
  if (!text) {
    engine::Log::Error("未找到配方文件 SynthesisTable.json！");
    return;
  }
  engine::Log::Info("成功加载 SynthesisTable.json，文本长度：" + std::to_string(Utf8Length(*text)) + " 字符");
  std::string wrapped = "{\"entries\":" + *text + "}";
  engine::Log::Info("包装后的 JSON 预览（前100字符）：" + Utf8Head(wrapped, 100));
  std::string error;
  auto root = engine::json::Parse(wrapped, &error);
  if (!root || !root->is_object()) {
    engine::json::ReportUnreadable("SynthesisTable.json", "不是有效的JSON（" + error + "）");
    engine::Log::Error("rawEntries 为 null，JSON 解析完全失败！请检查文件格式是否为有效的 JSON 数组。");
    return;
  }
  const engine::json::Json* entries = engine::json::Field(*root, "entries");
  if (!entries || !entries->is_array()) {
    engine::json::ReportUnreadable("SynthesisTable.json", "不是JSON数组");
    engine::Log::Error("entries 数组为 null，可能是 JSON 包装后结构不匹配。");
    return;
  }
  auto table = std::make_optional(ReadEntries(*entries));
  engine::Log::Info("成功解析到 " + std::to_string(table->entries.size()) + " 条原始配方记录");

  ItemStorage* storage = ItemStorage::Instance();
  for (const SynthesisEntry& entry : table->entries) {
    const std::string& product = entry.FinishedProduct;
    engine::Log::Info("处理配方：" + product);
    // The try block covers a single row, so an exception costs that recipe and the loop goes on
    // with the next.
    try {
      CraftingRecipe recipe;
      recipe.finishedItemId = storage->GetItemIdByName(product);
      if (recipe.finishedItemId == -1) {
        engine::Log::Warning("未找到成品 " + product + " 的物品ID，跳过配方");
        continue;
      }
      recipe.finishedItemName = product;
      recipe.methodOfProduction = entry.MethodOfProduction;
      std::vector<std::string> names = SplitRecipeNames(entry.Recipe);
      // Names and quantities are paired by position, so their counts must agree before
      // RequiredQuantity is indexed below. "[木材,石头]" with the quantities [2] is skipped.
      if (names.size() != entry.RequiredQuantity.size()) {
        engine::Log::Error("配方 " + product + " 错误：材料数量(" + std::to_string(names.size()) + ") 与数量数组长度(" +
                           std::to_string(entry.RequiredQuantity.size()) + ")不一致！跳过此配方。");
        continue;
      }
      bool usable = true;
      for (size_t i = 0; i < names.size() && usable; ++i) {
        // SplitRecipeNames keeps blanks around the commas, and the lookup by name needs them gone.
        std::string name = Trim(names[i]);
        if (name.empty()) {
          engine::Log::Error("配方 " + product + " 中第" + std::to_string(i + 1) + "个材料名称为空，跳过此配方。");
          usable = false;
          break;
        }
        int id = storage->GetItemIdByName(name);
        if (id == -1) {
          engine::Log::Warning("未找到材料 " + name + " 的物品ID，跳过配方 " + product);
          usable = false;
          break;
        }
        // The requirement by id is what the checks and Craft work from; the display list keeps the
        // name and amount as the table gives them.
        recipe.SetRequired(id, entry.RequiredQuantity[i]);
        recipe.materialDisplayList.push_back({name, entry.RequiredQuantity[i], false});
      }
      // The breaks above leave only the material loop. This line keeps a half-filled recipe out of
      // allRecipes.
      if (!usable) continue;
      allRecipes.push_back(std::move(recipe));
      engine::Log::Info("成功添加配方：" + product);
    } catch (const std::exception& failure) {
      engine::Log::Error("处理配方 " + product + " 时发生异常：" + failure.what() + "\n堆栈：（无）");
    }
  }
  engine::Log::Info("所有配方处理完毕，共加载 " + std::to_string(allRecipes.size()) + " 个配方");
}

void CraftingManager::EnableCooking() {
  isCookingEnabled = true;
  // The time is set, not added: lighting a campfire with 20 seconds left gives 60, not 80.
  cookingRemainingSeconds = COOKING_DURATION_SECONDS;
  engine::Log::Info("营火已点燃，烹饪配方可用，持续1小时（游戏时间）");
}

void CraftingManager::Update() {
  if (!isCookingEnabled || cookingRemainingSeconds <= 0) return;
  cookingRemainingSeconds -= engine::Time::deltaTime();
  // The time left is passed on at each step, so the requested wake-up follows the countdown.
  engine::Engine::WakeAfter(cookingRemainingSeconds);
  if (cookingRemainingSeconds > 0) return;
  isCookingEnabled = false;
  // The last step can overshoot, for example from 0.01 to -0.006, and CookingRemainingSeconds
  // should not report a negative time.
  cookingRemainingSeconds = 0;
  engine::Log::Info("营火已熄灭，烹饪配方不再可用");
  // Comes after the reset, so the refreshed panel already finds the campfire out. The search
  // includes inactive objects, and without a panel there is nothing to refresh.
  if (CraftingUIManager* panel = engine::SceneManager::FindObjectOfType<CraftingUIManager>(true)) panel->RefreshUI();
}

// failReason is empty on success. The campfire is checked before the materials, so a recipe
// lacking both reports the campfire, and of several missing materials only the first is named.
bool CraftingManager::CanDisplayRecipe(const CraftingRecipe& recipe, std::string& failReason) {
  failReason.clear();
  if (NeedsCampfire(recipe) && !isCookingEnabled) {
    failReason = "需要先使用营火才能进行烹饪";
    return false;
  }
  if (Shortfall missing = MissingMaterials(recipe); !missing.materials.empty()) {
    failReason = "缺少材料：" + missing.materials.front();
    return false;
  }
  return true;
}

CraftingManager::Shortfall CraftingManager::MissingMaterials(const CraftingRecipe& recipe) {
  Shortfall missing;
  ItemStorage* storage = ItemStorage::Instance();
  for (const auto& [id, required] : recipe.requiredMaterials) {
    const int owned = storage->GetItemCount(id);
    // A surplus is left out of the total, so it cannot offset a shortage elsewhere: owning 5 of 3
    // and 1 of 2 gives a total of 1.
    if (owned >= required) continue;
    auto record = storage->GetItemDataById(id);
    // Without an item record, the id stands in for the name.
    missing.materials.push_back((record ? record->ItemName : std::to_string(id)) + " x" +
                                std::to_string(required - owned));
    missing.total += required - owned;
  }
  return missing;
}

bool CraftingManager::CanCraft(const CraftingRecipe& recipe, std::string& failReason) {
  if (!CanDisplayRecipe(recipe, failReason)) return false;
  // Asked last, so a missing campfire or material is reported before a lack of room.
  if (!ItemStorage::Instance()->CanAddItem(recipe.finishedItemId, 1)) {
    failReason = "背包空间不足，无法制作";
    return false;
  }
  return true;
}

// Each way out tells the player one message, and true is returned only once the product is in the
// backpack.
bool CraftingManager::Craft(const CraftingRecipe& recipe) {
  std::string reason;
  if (!CanCraft(recipe, reason)) {
    Tell(reason);
    return false;
  }
  ItemStorage* storage = ItemStorage::Instance();
  // Fetched before any material is taken, so a missing record can end the method with nothing to
  // give back.
  auto product = storage->GetItemDataById(recipe.finishedItemId);
  if (!product) {
    engine::Log::Error("成品数据不存在！ID " + std::to_string(recipe.finishedItemId));
    Tell("制作失败：物品数据错误");
    return false;
  }

  // Take the materials, noting what was taken so that a failure can give it all back.
  std::vector<std::pair<int, int>> taken;
  // Returns the amounts RemoveItem reported, not the amounts asked for: if 2 of 3 came out, 2 go
  // back.
  auto giveBack = [&] {
    for (const auto& [id, count] : taken) storage->AddItem(storage->GetItemDataById(id), count);
  };
  for (const auto& [id, required] : recipe.requiredMaterials) {
    if (required <= 0) continue;
    int removed = storage->RemoveItem(id, required);
    // Noted before the shortage test, so that a partial removal is already in the list when
    // giveBack runs.
    if (removed > 0) taken.emplace_back(id, removed);
    if (removed < required) {
      giveBack();
      auto record = storage->GetItemDataById(id);
      engine::Log::Error("消耗材料失败！物品ID " + std::to_string(id));
      Tell("制作失败：材料 " + (record ? record->ItemName : std::to_string(id)) + " 不足");
      return false;
    }
  }
  // A result below 1 means the product was not added, and all materials are returned before the
  // player is told.
  if (storage->AddItem(product, 1) < 1) {
    giveBack();
    engine::Log::Error("添加成品失败！背包可能已满");
    Tell("制作失败：背包空间不足");
    return false;
  }
  Tell("成功制作 " + recipe.finishedItemName + " x1");
  return true;
}

}  // namespace game

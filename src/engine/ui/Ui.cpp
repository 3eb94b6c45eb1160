/*
 * Assembles the widgets as small object trees: a builder creates an object, places it and adds the
 * components the widget needs. All but Background get their object and its RectTransform from
 * Node, directly or through Panel. What comes back is the part a caller goes on to use, so Label
 * gives the Text and ScrollView gives the content, not the view around it.
 */
#include "engine/ui/Ui.h"

namespace engine::ui {

GameObject* Node(GameObject* parent, const std::string& name, Rect rect) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>()->SetRect(rect.x, rect.y, rect.w, rect.h);
  return object;
}

GameObject* Panel(GameObject* parent, const std::string& name, Rect rect, Color color) {
  GameObject* object = Node(parent, name, rect);
  object->AddComponent<Image>()->color = color;
  return object;
}

Text* Label(GameObject* parent, const std::string& name, Rect rect, const std::string& text, float fontSize,
            HAlign align) {
  GameObject* object = Node(parent, name, rect);
  Text* label = object->AddComponent<Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->halign = align;
  label->valign = VAlign::Middle;
  return label;
}

// Image and Button share one object, while the caption is a child named "Text", so it can be
// reached later by that path, for instance with TextAt.
Button* MakeButton(GameObject* parent, const std::string& name, Rect rect, const std::string& label, float fontSize) {
  GameObject* object = Node(parent, name, rect);
  Image* image = object->AddComponent<Image>();
  image->color = Color::Rgb(0x3D5A80);
  Button* button = object->AddComponent<Button>();
  GameObject* textObject = GameObject::Create("Text", object);
  textObject->AddComponent<RectTransform>()->Stretch(8, 4, 8, 4);
  Text* text = textObject->AddComponent<Text>();
  text->SetText(label);
  text->fontSize = fontSize;
  text->halign = HAlign::Center;
  text->valign = VAlign::Middle;
  return button;
}

Slider* Bar(GameObject* parent, const std::string& name, Rect rect, Color fill) {
  GameObject* object = Node(parent, name, rect);
  Slider* slider = object->AddComponent<Slider>();
  slider->fillColor = fill;
  return slider;
}

InputField* Input(GameObject* parent, const std::string& name, Rect rect, const std::string& placeholder) {
  GameObject* object = Node(parent, name, rect);
  object->AddComponent<Image>()->color = Color::Rgb(0x0F1115);
  InputField* field = object->AddComponent<InputField>();
  field->placeholder = placeholder;
  return field;
}

Toggle* MakeToggle(GameObject* parent, const std::string& name, Rect rect, const std::string& label) {
  GameObject* object = Node(parent, name, rect);
  Toggle* toggle = object->AddComponent<Toggle>();
  // A square of side rect.h stays free at the left, then a gap of 8: a 300 by 40 toggle puts its
  // label at x 48, 252 wide. The rectangle must be wider than rect.h + 8 to leave the label any
  // width.
  Label(object, "Label", {rect.h + 8, 0, rect.w - rect.h - 8, rect.h}, label, 28);
  return toggle;
}

GameObject* ScrollView(GameObject* parent, const std::string& name, Rect rect) {
  GameObject* view = Panel(parent, name, rect, Color::Rgb(0x101318, 0.9f));
  ScrollRect* scroll = view->AddComponent<ScrollRect>();
  // Only the width is fixed here; the height starts at 0 and comes from the layout of what is
  // added.
  GameObject* content = Node(view, "Content", {0, 0, rect.w, 0});
  content->AddComponent<LayoutGroup>();
  scroll->content = content;
  return content;
}

GameObject* Background(const std::string& name, Color color) {
  GameObject* object = GameObject::Create(name, nullptr);
  object->AddComponent<RectTransform>()->Stretch();
  Image* image = object->AddComponent<Image>();
  image->color = color;
  image->raycastTarget = false;
  image->cornerRadius = 0;
  return object;
}

}  // namespace engine::ui

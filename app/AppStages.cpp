/*
 * Registers, under index 0, a function that builds an event system object and, beside it, a canvas
 * whose button holds a text label.
 */
#include "app/AppStages.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Stage.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Duel {

void BuildPlaceholderStage() {
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();

    auto* root = Engine::SceneObject::CreateUI("Canvas");
    root->AddComponent<Engine::UI::Canvas>();
    root->AddComponent<Engine::UI::Image>().SetColor(kCanvasColor);
    root->rectTransform()->StretchToParent();

    auto* buttonObject = Engine::SceneObject::CreateUI("StartButton", root->transform());
    auto* rect = buttonObject->rectTransform();
    rect->SetSizeDelta({320, 120});
    rect->SetAnchoredPosition({0, 0});
    // Kept as a reference because the button takes this component's address below; the address of
    // a local copy would dangle after the return.
    auto& image = buttonObject->AddComponent<Engine::UI::Image>();
    image.SetColor(kButtonColor);
    auto& button = buttonObject->AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&image);
    button.onClick.Subscribe([] { Engine::Debug::Log(kStartClicked); });

    auto* label = Engine::SceneObject::CreateUI("Text", buttonObject->transform());
    label->rectTransform()->StretchToParent();
    auto& text = label->AddComponent<Engine::UI::Text>();
    text.SetText("START");
    text.SetFontSize(48);
    text.SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    text.SetColor(Engine::Color{1, 1, 1, 1});
    // The label is stretched over the whole button, so it stays out of hit testing and the pointer
    // meets the button's image.
    text.SetRaycastTarget(false);
}

void RegisterAppStages() {
    // A repeated call also ends here, since the first one took index 0.
    if (Engine::Stages::IsRegistered(0)) return;
    Engine::Stages::Register(0, "Start", BuildPlaceholderStage);
}

}  // namespace Duel

/*
 * Keeps the point in the filling's scale alone, so scoring, clearing and testing work on that one
 * transform, and a missing image is skipped.
 */
#include "game/screens/ScoreSquare.h"

#include "engine/core/SceneObject.h"
#include "engine/media/Tween.h"

void ScoreSquare::Initialize(bool leftPlayer) {
    const Engine::Color color = leftPlayer ? leftColor : rightColor;
    if (auto* b = background.get()) b->SetColor(color);
    if (auto* f = fillingIcon.get()) f->SetColor(color);
}

void ScoreSquare::ClearScore() {
    auto* f = fillingIcon.get();
    if (!f) return;
    // A grow still running would otherwise fill the square again after it was emptied.
    Engine::Tween::Cancel(f->sceneObject());
    f->transform()->SetLocalScale({0, 0, 0});
}

void ScoreSquare::Score() {
    if (auto* f = fillingIcon.get())
        Engine::Tween::Scale(f->transform(), {1, 1, 1}, 0.5f).SetEase(Engine::Ease::OutBack);
}

bool ScoreSquare::IsFilled() const {
    auto* f = fillingIcon.get();
    // OutBack passes 1 before it settles there, so this turns true shortly before the 0.5 s are
    // over.
    return f && f->transform()->localScale().x >= 1.0f;
}

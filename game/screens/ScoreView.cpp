/*
 * Builds, fills and empties the two rows of score squares. InitializeScoreSquares makes a left and
 * a right square in each pass, so the two lists have equal length and index i stands for point i +
 * 1. UpdateScore fills by that index, and ClearScore either empties the squares in place or
 * replaces them. Display and Hide switch the whole object and leave the lists alone.
 */
#include "game/screens/ScoreView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "game/duel/GameControllerOneTap.h"
#include "game/screens/ScoreSquare.h"

void ScoreView::InitializeScoreSquares() {
    auto* game = GameControllerOneTap::Instance.get();
    const int32_t rounds = game && game->RoundSettings() ? game->RoundSettings()->Rounds() : 0;
    // Drops the references without destroying the squares, so a rebuild must destroy the old ones
    // first, as ClearScore does.
    leftScores.clear();
    rightScore.clear();
    ScoreSquare* square = squareTemplate.get();
    if (!square) return;
    for (int32_t i = 0; i < rounds; ++i) {
        auto* left = Engine::Instantiate(square, leftParent.get());
        left->Initialize(true);
        leftScores.emplace_back(left);
        auto* right = Engine::Instantiate(square, rightParent.get());
        right->Initialize(false);
        rightScore.emplace_back(right);
    }
}

void ScoreView::Display() {
    sceneObject()->SetActive(true);
}
void ScoreView::Hide() {
    sceneObject()->SetActive(false);
}

void ScoreView::UpdateScore(bool leftPlayer, int32_t score) {
    const auto& squares = leftPlayer ? leftScores : rightScore;
    // With 3 squares, score 3 fills index 2, while 0 and 4 stop here.
    if (score < 1 || static_cast<size_t>(score) > squares.size()) return;
    if (auto* square = squares[static_cast<size_t>(score) - 1].get()) square->Score();
}

void ScoreView::ClearScore() {
    // A new match follows the rounds setting as it is now (staff may change it between matches).
    auto* game = GameControllerOneTap::Instance.get();
    const int32_t rounds = game && game->RoundSettings() ? game->RoundSettings()->Rounds() : 0;
    // A negative setting counts as 0, in line with the building loop, which then makes none. With
    // 3 squares a side and a setting of 5, all six are destroyed and five a side are built.
    if (static_cast<size_t>(std::max(rounds, 0)) != leftScores.size()) {
        for (auto* squares : {&leftScores, &rightScore})
            for (const auto& square : *squares)
                if (square) Engine::Destroy(square->sceneObject());
        InitializeScoreSquares();
        return;
    }
    for (size_t i = 0; i < leftScores.size(); ++i) {
        if (auto* left = leftScores[i].get()) left->ClearScore();
        if (auto* right = i < rightScore.size() ? rightScore[i].get() : nullptr) right->ClearScore();
    }
}

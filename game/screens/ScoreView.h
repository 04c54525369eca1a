// The score bar: one square per point for each player, built from the rounds setting before the
// screen controller's first frame and reused for every match; a new match whose rounds setting
// has changed since (through the in-game editor) gets its squares built anew. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

class ScoreSquare;

class ScoreView : public Engine::Behaviour {
public:
    void InitializeScoreSquares();
    void Display();
    void Hide();
    // Fills square number `score` (from 1) of the player; a number past the squares (the rounds
    // setting raised after they were built) fills nothing.
    void UpdateScore(bool leftPlayer, int32_t score);
    // Empties the squares for a new match, rebuilding them when the rounds setting changed.
    void ClearScore();

    const std::vector<Engine::Ref<ScoreSquare>>& LeftScores() const { return leftScores; }
    const std::vector<Engine::Ref<ScoreSquare>>& RightScores() const { return rightScore; }

    // Stage data.
    Engine::Ref<Engine::Transform> leftParent, rightParent;
    Engine::Ref<ScoreSquare> squareTemplate;

private:
    std::vector<Engine::Ref<ScoreSquare>> leftScores;
    std::vector<Engine::Ref<ScoreSquare>> rightScore;
};

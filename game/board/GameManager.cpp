#include "game/board/GameManager.h"

#include "game/board/GameMath.h"
#include "game/board/UIManager.h"
#include "game/progression/UpgradesManager.h"

namespace mf {

void GameManager::Start() {
    // The loop already runs at 40 frames per second and the platform keeps the screen on while the
    // game is in front; what is left of the start is the table every production reads.
    Engine::GameMath::Clear();
    Engine::GameMath::FillList();
}

void GameManager::OnDestroySingleton() {
    Engine::GameMath::Clear();
}

void GameManager::AddCoins(double coins) {
    TotalCoins += coins;
    if (UIManager::Instance) UIManager::Instance->DisplayTotalCoins(TotalCoins);
    if (upgradesManager) upgradesManager->ShowExclamationIfEnoughCoins();
}

void GameManager::AddCoinsSec(double cps) {
    CoinsSec += cps * 0.5;
}

void GameManager::AddGems(double gems) {
    TotalGems += gems;
    if (UIManager::Instance) UIManager::Instance->DisplayTotalGems(TotalGems);
}

}  // namespace mf

// PLACEHOLDER: replaced by the real routines.
#include "core/saved_game.h"

#include <stdexcept>

namespace estatium {

SavedGameError::SavedGameError(int l, const std::string& w) : std::runtime_error(w), line(l) {}
std::string encodeSavedGame(const GameState&) { throw std::logic_error("encodeSavedGame is not built yet"); }
void decodeSavedGame(GameState&, std::string_view) { throw std::logic_error("decodeSavedGame is not built yet"); }
void writeSavedGame(Game&) { throw std::logic_error("writeSavedGame is not built yet"); }
void readSavedGame(Game&) { throw std::logic_error("readSavedGame is not built yet"); }

}  // namespace estatium

#pragma once
// Checks of the game's XML data files (challenge settings, factoids, store
// links, particle settings) before they are copied into the bundle.
#include <string>
#include <string_view>
#include <vector>

namespace bundler {

// The empire ids the game knows.
const std::vector<std::string>& knownEmpires();

// Returns one message per problem found in the data file `fileName` (its
// name without folders, e.g. "factoids.xml") holding `text`; empty when the
// file is fine. Every file must be well-formed XML; the known files must
// also have the elements and attributes that the game reads.
std::vector<std::string> validateDataFile(std::string_view fileName, std::string_view text);

// Letters, digits, "_" and "-" only, at least one character.
bool isValidId(std::string_view id);

}  // namespace bundler

// Experiment records for the game's tests, made from lab texts by the lab tool against the game
// root in the working directory and its test elements, so that their bodies are what the game's
// own writer makes of a level.
#pragma once

#include <string>

class CWorldContent;

// A lab text of one experiment of that name: the level's placed elements as object-model text
// (nodes under "level_elements", indented by two tabs), nothing to place, and the record's
// passed mark.
std::string ExperimentLabText(const std::string& name, const std::string& elements, bool passed);
// Adds a record for every experiment of the lab text at the end of the lab: false with the
// text's line and the reason when the text is no lab or names what the world lacks.
bool AddExperimentRecords(const std::string& labText, CWorldContent* lab, std::string* error);

// Experiment records for the game's tests, made from lab texts by the lab tool against the game
// root in the working directory and its test elements, so that their bodies are what the game's
// own writer makes of a level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWorldContent;

// One experiment of a lab text. Nodes are object-model text indented by two tabs: the placed
// elements go under "level_elements", the kinds still to place under "level_bar". A link is
// "<element> <tag> <element> <tag>", the elements by their index among the placed ones.
struct ExperimentText {
    std::string name;
    std::string elements;
    std::string bar;
    bool passed = false;
    uint32_t time = 100;
    // "earth", "moon" or "none".
    std::string gravity = "earth";
    // Its lines; none for an empty description.
    std::vector<std::string> description;
    std::vector<std::string> links;
};

// A lab text of the one experiment.
std::string ExperimentLabText(const ExperimentText& experiment);
// A lab text of one experiment of that name: the level's placed elements as object-model text
// (nodes under "level_elements", indented by two tabs), nothing to place, and the record's
// passed mark.
std::string ExperimentLabText(const std::string& name, const std::string& elements, bool passed);
// Adds a record for every experiment of the lab text at the end of the lab: false with the
// text's line and the reason when the text is no lab or names what the world lacks.
bool AddExperimentRecords(const std::string& labText, CWorldContent* lab, std::string* error);

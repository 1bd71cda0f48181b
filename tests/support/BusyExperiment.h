// An experiment with much to draw, built straight into the level of a game started on the
// default data set: belt gears linked in pairs, batteries and lamps linked by cables, fuzes of
// four points, a powered lightning, balls with goal and unlock marks and targets, sparks that
// emit, and items on the turned level bar; shown in the editor, stopped. No test framework, so
// that the benchmark builds it too.
#pragma once

#include <string>

class CGame;

struct BusyExperiment {
    int elements = 100;
    int links = 20;
    int fuzes = 5;
    int sparks = 3;
};

// False with the reason when a template or a link cannot be made.
bool BuildBusyExperiment(CGame* game, const BusyExperiment& busy, std::string* error);

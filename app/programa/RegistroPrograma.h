#pragma once

// Registers every form, dialog, command and launcher of the program with the main window's
// registries and the start-up, once per process, before the start-up runs.
void RegisterProgram();

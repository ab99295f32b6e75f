// Writes small 16-bit PCM WAV files for the sound tests.
#pragma once

#include <string>

// A mono 16-bit WAV of a sine tone: seconds long at the given rate, peak amplitude
// in sample units (0 gives silence). Returns true when written.
bool writeToneWav(const std::string& path, double seconds, int rate = 22050,
                  int amplitude = 12000, double hertz = 440.0);

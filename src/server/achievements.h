// The game's 22 achievement slots and the value each asks for: slots 1-9 the metres of one run,
// 10-18 the total metres, 19-22 the characters counted.
#pragma once

#include <array>

namespace zintaro::server::achievements {

inline constexpr int kSlots = 22;

enum class Measure { RunMetres, TotalMetres, Characters };

struct Slot {
    Measure measure;
    int threshold;
};

inline constexpr std::array<Slot, kSlots> kTable{{
    {Measure::RunMetres, 20},      {Measure::RunMetres, 50},      {Measure::RunMetres, 100},
    {Measure::RunMetres, 200},     {Measure::RunMetres, 500},     {Measure::RunMetres, 1000},
    {Measure::RunMetres, 2000},    {Measure::RunMetres, 5000},    {Measure::RunMetres, 10000},
    {Measure::TotalMetres, 100},   {Measure::TotalMetres, 200},   {Measure::TotalMetres, 500},
    {Measure::TotalMetres, 1000},  {Measure::TotalMetres, 5000},  {Measure::TotalMetres, 10000},
    {Measure::TotalMetres, 20000}, {Measure::TotalMetres, 50000}, {Measure::TotalMetres, 100000},
    {Measure::Characters, 1},      {Measure::Characters, 3},      {Measure::Characters, 5},
    {Measure::Characters, 10},
}};

// Slot 1..22 (unchecked).
inline const Slot& slot(int number) { return kTable[static_cast<std::size_t>(number - 1)]; }

inline const char* measureName(Measure measure) {
    switch (measure) {
        case Measure::RunMetres: return "run_metres";
        case Measure::TotalMetres: return "total_metres";
        case Measure::Characters: return "characters";
    }
    return "";
}

// The progress a value gives a slot, in per cent (100 once the threshold is reached).
inline double percentFor(int number, double value) {
    const double p = 100.0 * value / slot(number).threshold;
    return p >= 100.0 ? 100.0 : (p < 0.0 ? 0.0 : p);
}

}  // namespace zintaro::server::achievements

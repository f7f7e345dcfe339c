// The words of the lateral forces in the program's languages, one table each: the labels of the
// values, the limit of Cs that governs, whether a system is permitted, and the clause or table of
// SNI 1726:2019 and ASCE 7-16 beside each value. The text report, the PDF and the window's sheet
// take them from here.
#pragma once

#include "results/Words.h"

#include <string>

namespace kev {

// The values of the lateral forces that name a clause or table.
enum class ForceValueId {
    System,    // the structural system, R, Omega0, Cd
    Limit,     // the structural height limits
    Ct,        // Ct and x
    Ta,        // the approximate period Ct hn^x
    TaStories, // Ta = 0.1 N
    Cu,
    T,  // the period used
    Cs, // and the limit that governs
    V,
    K,
    Cvx,
    Vx,
    Mx,
    Ev,
    Procedure, // where the equivalent lateral force procedure is permitted
    RsaScale,
    Ie,
    Category,
};

// The clause or table of `id`: "SNI 1726:2019 Pasal 7.8.1.1; ASCE 7-16 12.8.1.1".
std::string forceValueSource(ForceValueId id, Language language);

// The labels and sentences of the lateral forces in one language.
struct ForceWords {
    const char* heading;        // of the section
    const char* direction;      // followed by X or Y
    const char* system;         // the structural system
    const char* limits;         // the height limits, followed by the categories
    const char* noLimit;        // "TB" spelt out
    const char* notPermitted;   // "TI" spelt out
    const char* permittedIn;    // "permitted in SDC", followed by the letter
    const char* notPermittedIn; // "not permitted in SDC", followed by the letter; prominent
    const char* aboveLimit;     // why: hn above the limit, followed by the numbers
    const char* category;       // the seismic design category
    const char* ie;             // the importance factor
    const char* hn;             // the structural height
    const char* weight;         // the effective seismic weight W
    const char* period;         // the period used, T
    const char* periodFromTa;   // T is Ta: no analysis period given
    const char* periodAnalysis; // T is the analysis period
    const char* periodCapped;   // the analysis period above Cu Ta: Cu Ta is used
    const char* taStories;      // Ta = 0.1 N
    // Why Ta = 0.1 N was asked for and not taken: not a moment frame, more than 12 stories, a
    // story below 3 m.
    const char* storyBars[3];
    const char* cuBetween; // how Cu is taken between the rows of its table
    const char* governs;   // "governs", after the limit of Cs
    const char* baseShear; // V
    const char* exponent;  // k
    const char* ev;        // the vertical seismic load effect
    const char* procedure; // heading of the condition of the procedure
    const char* procedureAlways;
    const char* procedureCondition; // T against 3.5 Ts, the numbers follow
    const char* procedureMet;
    const char* procedureNotMet;
    const char* procedureRegular; // the regularity is the user's to state
    const char* rsaShear;         // the base shear of the modal analysis
    const char* rsaScale;         // the factor that scales it to V
    const char* levelsHeading;    // the table of levels
    const char* level;
    const char* elevation;
    const char* levelWeight;
    const char* drawingTitle; // above the drawing of forces and shears
    const char* forces;       // its legend: Fx
    const char* shears;       // its legend: Vx
    const char* sameAsX;      // the Y direction takes X's system and period
};

const ForceWords& forceWords(Language language);

} // namespace kev

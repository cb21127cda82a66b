/*
 * Fills a PlanetSnapshot from the host's string maps through two tables of field descriptors, each
 * pairing a key with a pointer to one text or number member. A shared store routine writes one
 * field, turning number texts into doubles with AtoF. Planet events and host records each walk
 * their own table, and SeedFromSnapshot then copies the held values into a projection seed.
 */
#include "PlanetSnapshot.h"

#include "platform/core/Convert.h"

namespace {

enum class FieldKind { Text, Number };

// Exactly one of text and number is set, matching kind; store follows only the pointer that kind
// names.
struct Field {
    const char* key;
    FieldKind kind;
    CString PlanetSnapshot::*text;
    double PlanetSnapshot::*number;
};

constexpr Field text(const char* key, CString PlanetSnapshot::*member) { return {key, FieldKind::Text, member, nullptr}; }
constexpr Field number(const char* key, double PlanetSnapshot::*member) { return {key, FieldKind::Number, nullptr, member}; }

// The order in which a planet event is read; a missing key stops the copy where it is.
const Field kEventOrder[] = {
    text("Turn", &PlanetSnapshot::turn),
    text("Name", &PlanetSnapshot::name),
    text("Num", &PlanetSnapshot::number),
    number("Size", &PlanetSnapshot::size),
    number("Population", &PlanetSnapshot::population),
    number("Industry", &PlanetSnapshot::industry),
    number("Resource", &PlanetSnapshot::resources),
    number("MAT", &PlanetSnapshot::materials),
    number("COL", &PlanetSnapshot::colonists),
    number("CAP", &PlanetSnapshot::capital),
    text("Production", &PlanetSnapshot::production),
    number("Productivity", &PlanetSnapshot::productivity),
};

// The order in which the host's record replaces the fields.
const Field kRecordOrder[] = {
    text("Turn", &PlanetSnapshot::turn),
    text("Name", &PlanetSnapshot::name),
    text("Num", &PlanetSnapshot::number),
    number("Size", &PlanetSnapshot::size),
    number("Population", &PlanetSnapshot::population),
    number("Industry", &PlanetSnapshot::industry),
    number("Resource", &PlanetSnapshot::resources),
    number("MAT", &PlanetSnapshot::materials),
    number("COL", &PlanetSnapshot::colonists),
    number("CAP", &PlanetSnapshot::capital),
    number("Productivity", &PlanetSnapshot::productivity),
    text("Production", &PlanetSnapshot::production),
};

void store(PlanetSnapshot& snapshot, const Field& field, const CString& value)
{
    if (field.kind == FieldKind::Text)
        snapshot.*field.text = value;
    else
        snapshot.*field.number = platform::AtoF(value);
}

} // namespace

void PlanetSnapshot::TakePlanetEvent(const CMapStringToString& map)
{
    if (!map.PLookup("GameName") || !map.PLookup("Owner"))
        return;
    // A missing key returns at once, so the fields before it keep the new values and those after
    // it keep the old ones: an event lacking "MAT" updates turn through resources only.
    for (const Field& field : kEventOrder) {
        const CString* value = map.PLookup(field.key);
        if (!value)
            return;
        store(*this, field, *value);
    }
}

void PlanetSnapshot::TakeHostRecord(const CMapStringToString& answer)
{
    for (const Field& field : kRecordOrder) {
        const CString* value = answer.PLookup(field.key);
        // A missing key is stored as an empty string, so unlike an event no field keeps its old
        // value.
        store(*this, field, value ? *value : CString());
    }
}

namespace growthmark {

void SeedFromSnapshot(ProjectionSeed& seed, const PlanetSnapshot& snapshot, int turnCount)
{
    // The turn is held as text and becomes the seed's first turn through AtoI; the production text
    // picks the initial mode.
    seed.FirstTurn = platform::AtoI(snapshot.turn);
    seed.InitialMode = ProductionModeOf(snapshot.production);
    seed.InitialSize = snapshot.size;
    seed.InitialPopulation = snapshot.population;
    seed.InitialIndustry = snapshot.industry;
    seed.InitialProductivity = snapshot.productivity;
    seed.InitialResources = snapshot.resources;
    seed.InitialMaterials = snapshot.materials;
    seed.InitialColonistStock = snapshot.colonists;
    seed.InitialCapitalStock = snapshot.capital;
    seed.TurnCount = turnCount;
}

} // namespace growthmark

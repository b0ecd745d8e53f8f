// The shared field reader of content documents: the number, vector and flag members read
// what an author wrote and turn away the rest naming the file and the field.
#include <functional>

#include "content_fixture.h"
#include "platform/data/json.h"
#include "content/content_fields.h"

using engine::Json;

namespace {

struct Read {
    const char* name;
    const char* member;  // the text of {"value": ...}
    std::function<bool(ContentFields&, const Json&)> read;
    const char* fault;  // "" when the member is to be taken
};

bool Speed(ContentFields& f, const Json& doc) {
    float speed = 0.0f;
    return f.Number(doc, "spawn", "value", 0.01f, 600.0f, &speed);
}

bool Position(ContentFields& f, const Json& doc) {
    engine::Vector3 position{0.0f, 0.0f, 0.0f};
    return f.Vector3(doc, "spawn", "value", &position);
}

bool Repeat(ContentFields& f, const Json& doc) {
    bool repeat = false;
    return f.Flag(doc, "spawn", "value", &repeat);
}

bool Section(ContentFields& f, const Json& doc) { return f.Record(doc, "spawn", "value") != nullptr; }

const Read kReads[] = {
    {"number", "0.5", Speed, ""},
    {"number at the lower limit", "0.01", Speed, ""},
    {"number below", "0.001", Speed, "test.json: spawn.value: 0.001 is below 0.01"},
    {"number above", "601", Speed, "test.json: spawn.value: 601 is above 600"},
    {"number as text", "\"3\"", Speed, "test.json: spawn.value: must be a number, not \"3\""},
    {"vector", "[1, -2.5, 3]", Position, ""},
    {"vector of two", "[1, 2]", Position, "test.json: spawn.value: holds 2 values, not 3"},
    {"vector as object", "{\"x\": 1}", Position, "test.json: spawn.value: must be a list of three numbers, not an object"},
    {"vector with a text", "[1, \"2\", 3]", Position, "test.json: spawn.value[1]: must be a number, not \"2\""},
    {"flag", "false", Repeat, ""},
    {"flag as number", "1", Repeat, "test.json: spawn.value: must be true or false, not 1"},
    {"record", "{\"any\": 1}", Section, ""},
    {"record as list", "[]", Section, "test.json: spawn.value: must be an object, not a list"},
};

}  // namespace

TEST(ContentFields, NumbersVectorsFlagsAndRecordsAreReadStrictly) {
    for (const Read& r : kReads) {
        SCOPED_TRACE(r.name);
        const std::optional<Json> doc = engine::ParseJson(std::string("{\"value\": ") + r.member + "}");
        ASSERT_TRUE(doc);
        std::string error;
        ContentFields f("test.json", &error);
        const bool taken = r.read(f, *doc);
        EXPECT_EQ(taken, std::string(r.fault).empty()) << error;
        EXPECT_EQ(error.rfind(r.fault, 0), 0u) << error;
    }
    // A member left out is named as missing, whatever it was to hold.
    for (const auto& read : {Speed, Position, Repeat, Section}) {
        std::string error;
        ContentFields f("test.json", &error);
        EXPECT_FALSE(read(f, Json::object()));
        EXPECT_EQ(error, "test.json: spawn.value: missing");
    }
}

/*
 * Covers reading JSON into plain structs through field descriptions. Each struct lists its fields
 * in a static Describe, and the reader uses that list to fill the object and to reject missing,
 * unknown or ill-typed values. Read runs the whole path, from parsing through reading to resolving
 * deferred work, and ReadError turns a failure into its message. Those messages are compared
 * exactly, including the path to the faulty field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/core/asset_error.h"
#include "host/core/fields.h"
#include "host/core/json.h"
#include "host/core/resources.h"

namespace {

// The one-byte underlying type sets the range: 256 is refused in the error table as out of range.
enum class Mode : std::uint8_t { Off, On };

// Used as the element of a list, with one required and one optional field, so that errors inside
// nested objects can be checked too.
struct Point {
    float x = 0;
    int tag = 0;
    static void Describe(host::Fields<Point>& f) { f.Add("x", &Point::x).Optional("tag", &Point::tag); }
};

// One field of every kind a reader exists for.
struct Record {
    // The one required field. An error case therefore needs a valid flag plus a single faulty
    // value, and an empty object fails on this name.
    bool flag = false;
    std::int8_t small = 0;
    double ratio = 0;
    Mode mode = Mode::Off;
    std::string label;
    host::Vec3 offset{0.0f};
    host::Quat turn{1, 0, 0, 0};
    std::vector<Point> points;
    host::Handle<host::GameObject> target;
    static void Describe(host::Fields<Record>& f) {
        f.Add("flag", &Record::flag)
            .Optional("small", &Record::small)
            .Optional("ratio", &Record::ratio)
            .Optional("mode", &Record::mode)
            .Optional("label", &Record::label)
            .Optional("offset", &Record::offset)
            .Optional("turn", &Record::turn)
            .Optional("points", &Record::points)
            .Optional("target", &Record::target)
            .Check([](Record& r, host::LoadContext& ctx) {
                // Runs after the fields have been read, so it can judge the finished values. The
                // message it gives carries the file name but no field name.
                if (r.label == "reject") ctx.Fail("label refused after reading");
            });
    }
};

Record Read(const std::string& text) {
    host::LoadContext ctx("r.json");
    Record r;
    host::FieldsOf<Record>().Read(r, host::Resources::ParseJson(text, "r.json"), ctx);
    // Completes the work put off during reading before the record is handed back, so a failure at
    // this stage also reaches ReadError.
    ctx.ResolveDeferred();
    return r;
}

std::string ReadError(const std::string& text) {
    try {
        Read(text);
    } catch (const host::AssetError& e) {
        return e.what();
    }
    // Returned when nothing was thrown. It equals none of the expected messages, so input accepted
    // by mistake fails the comparison visibly.
    return "read";
}

TEST(FieldsTest, ReadsEveryKindOfField) {
    // -128 is the lowest value a signed byte can hold, so the range check has to let it pass. 128,
    // one past the top, is in the error table.
    const Record r = Read(R"({"flag": true, "small": -128, "ratio": 0.25, "mode": 1, "label": "hi",
        "offset": [1, 2, 3], "turn": [0, 90, 0], "points": [{"x": 1.5}, {"x": 2, "tag": 7}],
        "target": null})");
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.small, -128);
    EXPECT_EQ(r.ratio, 0.25);
    EXPECT_EQ(r.mode, Mode::On);
    EXPECT_EQ(r.label, "hi");
    EXPECT_EQ(r.offset, host::Vec3(1, 2, 3));
    // The turn is given as three angles in degrees. 90 about the y axis carries the z axis onto
    // the x axis, so x is close to 1.
    EXPECT_NEAR((r.turn * host::Vec3(0, 0, 1)).x, 1.0f, 1e-5f);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0].x, 1.5f);
    EXPECT_EQ(r.points[1].tag, 7);
    // A null reference is valid and leaves the handle empty, unlike an id that matches no object.
    EXPECT_EQ(r.target.Get(), nullptr);
}

struct BadField {
    const char* json;
    const char* message;
};

class FieldErrors : public ::testing::TestWithParam<BadField> {};

TEST_P(FieldErrors, NameTheFieldAndTheProblem) {
    EXPECT_EQ(ReadError(GetParam().json), GetParam().message);
}

// Each row has one fault. The ratio field is a double, yet 1e39 is refused: it lies beyond the
// float range of about 3.4e38. List elements are counted from zero, so "points[1].x" is the second
// point, whose x is absent. The rotation wants three numbers, although it is stored as a
// quaternion of four.
INSTANTIATE_TEST_SUITE_P(
    Values, FieldErrors,
    ::testing::Values(
        BadField{R"([true])", "r.json: expected an object"}, BadField{R"({})", "r.json: flag: missing field"},
        BadField{R"({"flag": true, "flags": 1})", "r.json: flags: unknown field"},
        BadField{R"({"flag": 1})", "r.json: flag: expected true or false"},
        BadField{R"({"flag": true, "small": 1.5})", "r.json: small: expected an integer"},
        BadField{R"({"flag": true, "small": 128})", "r.json: small: integer out of range"},
        BadField{R"({"flag": true, "ratio": 1e39})", "r.json: ratio: number out of range"},
        BadField{R"({"flag": true, "mode": 256})", "r.json: mode: integer out of range"},
        BadField{R"({"flag": true, "label": 3})", "r.json: label: expected a string"},
        BadField{R"({"flag": true, "offset": [1, "2", 3]})",
                 "r.json: offset: expected an array of 3 numbers"},
        BadField{R"({"flag": true, "turn": [0, 90]})", "r.json: turn: expected an array of 3 numbers"},
        BadField{R"({"flag": true, "points": {"x": 1}})", "r.json: points: expected an array"},
        BadField{R"({"flag": true, "points": [{"x": 1}, {"y": 1}]})", "r.json: points[1].x: missing field"},
        BadField{R"({"flag": true, "points": [{"x": 1, "tag": false}]})",
                 "r.json: points[0].tag: expected an integer"},
        BadField{R"({"flag": true, "target": "b"})", "r.json: target: expected {\"ref\": \"<object id>\"}"},
        BadField{R"({"flag": true, "target": {"ref": "b"}})", "r.json: target: no object with id \"b\""},
        BadField{R"({"flag": true, "label": "reject"})", "r.json: label refused after reading"}));

}  // namespace

/*
 * Checks which links object a slot answers with: one set by a test comes first, then the installed
 * one, then a default of the links type itself.
 */
#include <gtest/gtest.h>

#include "foundation/singletons/LinksSlot.h"

namespace {

// The type passes itself to the slot template, so Current() returns a Links and the override in
// Named is reached through the virtual call.
struct Links : Pelnor::Tools::Class::LinksSlot<Links> {
    virtual ~Links() = default;
    virtual std::string Who() { return "own"; }
};

struct Named : Links {
    explicit Named(std::string name) : name(std::move(name)) {}
    std::string Who() override { return name; }
    std::string name;
};

TEST(LinksSlot, ATestsLinksGoBeforeTheInstalledOnesWhichGoBeforeTheSeamsOwn) {
    EXPECT_EQ(Links::Current().Who(), "own") << "nothing installed";
    Links::Install(std::make_shared<Named>("installed"));
    EXPECT_EQ(Links::Current().Who(), "installed");
    Links::Set(std::make_shared<Named>("test"));
    EXPECT_EQ(Links::Current().Who(), "test");
    Links::Install(std::make_shared<Named>("installed again"));
    EXPECT_EQ(Links::Current().Who(), "test") << "a test's links stay until it resets them";
    // Clearing the test's links uncovers the latest installed ones, so the install made while they
    // were covered was not lost.
    Links::Set(nullptr);
    EXPECT_EQ(Links::Current().Who(), "installed again");
}

}  // namespace

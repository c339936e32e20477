#pragma once

// A form holding a compatibility sheet "f.s" of a script class, with the groups it needs and
// column and row classes whose break and load events report "event column row".

#include "compat_actor_support.h"

#include <jex_compat/objects/spread_object.h>

#include <string>

namespace jex::test {

inline const std::string kSpreadClasses =
    "import \"plugin://jex_compat/Standard/Prepare\";\n"
    "namespace T {\n"
    "  class Sheet extends JEX::Compatible::V51::Standard::SpreadBase { }\n"
    "  class Row extends JEX::Compatible::V51::Standard::SpreadRow {\n"
    "    function OnLoadBreak(e) { root.out.report(\"LoadBreak\"); }\n"
    "  }\n"
    "  class Key extends JEX::Compatible::V51::Standard::SpreadColumn {\n"
    "    property moveTo { get { return m; } set(v) { m = v; } var m = -9; }\n"
    // No calls of the column's own methods: on an array prototype they reach every element.
    "    function OnBeginBreak(e) { root.out.report(e.eventName, e.column, e.row); }\n"
    "    function OnKeyBreak(e) {\n"
    "      root.out.report(e.eventName, e.column, e.row);\n"
    "      if (moveTo != -9) { e.currentIndex = moveTo; moveTo = -9; }\n"
    "    }\n"
    "    function OnEndBreak(e) { root.out.report(e.eventName, e.column, e.row); }\n"
    "  }\n"
    "}\n";

class CompatSpreadScript : public CompatWindowScript {
protected:
    void SetUp() override { ASSERT_EQ(run(kSpreadClasses), std::vector<std::string>{}); }

    // A form "f<n>" holding the sheet "s" with the children written inside its braces; its
    // path becomes the sheet that sheet() and cellText() read.
    void makeSheet(const std::string& children, const std::string& settings = "") {
        mForm = "f" + std::to_string(mForms++);
        ASSERT_EQ(run("Form " + mForm + " { x = 0; y = 0; width = 400; height = 300;\n"
                      "  T::Sheet s { x = 0; y = 0; width = 400; height = 300; " +
                      settings + "\n" + children + "\n  }\n}\n"),
                  std::vector<std::string>{});
    }
    // The current form's name, for scripts.
    const std::string& form() const { return mForm; }

    objects::compatible::SpreadObject& sheet() {
        return dynamic_cast<objects::compatible::SpreadObject&>(*object((mForm + ".s").c_str()));
    }
    // The sheet's display text of the 0-based cell.
    std::string cellText(std::int64_t row, std::int64_t column) {
        string_t text;
        sheet().objects::spread::SpreadObject::getCell(row, column, text);
        return text.q_str().toStdString();
    }

private:
    std::string mForm = "f";
    int mForms = 0;
};

} // namespace jex::test

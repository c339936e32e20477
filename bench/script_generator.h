#pragma once

// The generated scripts that the compiler benchmarks share.

#include <QString>

namespace jex::bench {

inline constexpr int kLines = 20000;

// About 20,000 lines of script: namespaces of classes whose methods have nested control flow
// and many locals, with free functions between them. Made once and shared.
inline const QString& generatedScript() {
    static const QString text = [] {
        QString s;
        s.reserve(kLines * 48);
        int lines = 0;
        auto line = [&](const QString& l) {
            s += l;
            s += u'\n';
            ++lines;
        };
        for (int n = 0; lines < kLines; ++n) {
            line(QStringLiteral("namespace app::module%1 {").arg(n));
            line(QStringLiteral("  const LIMIT = %1;").arg(n * 10));
            for (int c = 0; c < 4 && lines < kLines; ++c) {
                line(QStringLiteral("  @comment(\"class %1\") class Item%1 extends Base mixin Printable {").arg(c));
                line(QStringLiteral("    property value : int { get { return mValue; } set(v) { mValue = v; } var mValue = 0; }"));
                line(QStringLiteral("    static const KIND = \"item%1\";").arg(c));
                for (int m = 0; m < 6 && lines < kLines; ++m) {
                    line(QStringLiteral("    function compute%1(rows, factor : int, rest...) : int {").arg(m));
                    line(QStringLiteral("      var sum = 0, count = 0, last = null, name : string = \"m%1\";").arg(m));
                    line(QStringLiteral("      var a = 1, b = 2, c = 3, d = 4, e = 5, f = 6, g = 7, h = 8;"));
                    line(QStringLiteral("      for (var i = 0; i < rows.length; i++) {"));
                    line(QStringLiteral("        var row = rows[i], price = row.price * factor / 100.0;"));
                    line(QStringLiteral("        if (price >= LIMIT && row.qty != null || a < b) {"));
                    line(QStringLiteral("          sum += price * row.qty + (c - d) % e;"));
                    line(QStringLiteral("          count++;"));
                    line(QStringLiteral("        } else if (row.flag == true) {"));
                    line(QStringLiteral("          switch (row.kind) { case 1: last = row; break; default: continue; }"));
                    line(QStringLiteral("        } else {"));
                    line(QStringLiteral("          try { last = row.parse(f, g...); } catch a::Error-10:2 (e) { throw; }"));
                    line(QStringLiteral("        }"));
                    line(QStringLiteral("        while (h > 0) { h--; var t = h * 2; sum -= t ?? 0; }"));
                    line(QStringLiteral("      }"));
                    line(QStringLiteral("      for (var x in rows) { Point p1 = x, p2 { x = 1; y = 2; } }"));
                    line(QStringLiteral("      var fn = lambda [sum](k) { return sum + k; };"));
                    line(QStringLiteral("      return count > 0 ? sum / count : -1;"));
                    line(QStringLiteral("    }"));
                }
                line(QStringLiteral("  }"));
            }
            line(QStringLiteral("  function helper%1(list) { var total = 0; for (var v in list) total += v; return total; }")
                     .arg(n));
            line(QStringLiteral("}"));
        }
        return s;
    }();
    return text;
}

// A Form of 50 x 40 Labels declared in its body, then each placed in its cell by a statement
// of its own: the script the grid Form benchmark of the UI library runs, its Form named `name`.
// Declarations and member assignments, one short line each.
constexpr int kGridFormColumns = 50;
constexpr int kGridFormRows = 40;

inline QString gridFormSource(const QString& name) {
    QString s = QStringLiteral("Form %1 { x = 0; y = 0; width = 1000; height = 800; childLayout = 3;\n").arg(name);
    for (int r = 0; r < kGridFormRows; ++r) {
        for (int c = 0; c < kGridFormColumns; ++c)
            s += QStringLiteral("  Label l%1_%2 { title = \"%1\"; }\n").arg(c).arg(r);
    }
    s += QStringLiteral("}\nvar p = new Placement();\n");
    for (int r = 0; r < kGridFormRows; ++r) {
        for (int c = 0; c < kGridFormColumns; ++c)
            s += QStringLiteral("p.left = %1; p.top = %2; %3.l%1_%2.placement = p;\n").arg(c).arg(r).arg(name);
    }
    return s;
}

inline const QString& gridFormScript() {
    static const QString text = gridFormSource(QStringLiteral("grid"));
    return text;
}

} // namespace jex::bench

# LocalDB: 10^5 bound INSERTs of three values in one transaction, then a count and a sum.
import os
import sqlite3

db = sqlite3.connect(os.path.join(os.environ["HOME"], "bench_py.db"), isolation_level=None)
db.execute("DROP TABLE IF EXISTS t")
db.execute("CREATE TABLE t (id INTEGER, name TEXT, value INTEGER)")
db.execute("BEGIN")
for i in range(100000):
    db.execute("INSERT INTO t VALUES (?, ?, ?)", (i, "n" + str(i), i * 3))
db.execute("COMMIT")
count, total = db.execute("SELECT count(*), sum(id) FROM t").fetchone()
print(str(count) + ":" + str(total))

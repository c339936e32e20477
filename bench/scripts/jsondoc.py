# JSON: 10^5 objects made into a document of about 12 MB of indented text, which is parsed and
# written out again; the length of the last text (with the final line end Qt writes).
import json

items = [{"id": i, "name": "item" + str(i), "tags": ["a", "b"]} for i in range(100000)]
text = json.dumps(items, indent=4, sort_keys=True)
back = json.dumps(json.loads(text), indent=4, sort_keys=True) + "\n"
print(len(back))

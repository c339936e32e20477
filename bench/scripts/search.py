# Regular-expression search: a text of 11.9 MB (a sentence doubled 17 times and a tail) searched
# ten times for each of two patterns that begin with a literal; the sum of the match positions.
import re

text = "the quick brown fox jumps over the lazy dog, 0123456789; pack my box with five dozen jugs. "
for i in range(17):
    text = text + text
text = text + "needle42x qxzw"
needle = re.compile(r"needle[0-9]+x")
letters = re.compile(r"q[xz]+w")
total = 0
for i in range(10):
    total = total + needle.search(text).start() + letters.search(text).start()
print(total)

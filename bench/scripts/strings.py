# String building: 10^5 number texts appended to one list and joined with commas.
def build(n):
    parts = []
    for i in range(n):
        parts.append("item" + str(i))
    return len(",".join(parts))


print(build(100000))

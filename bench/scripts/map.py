# Map: 10^6 inserts under 10^5 distinct text keys, then 10^6 lookups summed.
def mapped(n):
    m = {}
    for i in range(n):
        m["k" + str(i % 100000)] = i
    total = 0
    for j in range(n):
        total = (total + m["k" + str(j % 100000)]) % 1000003
    return str(len(m)) + ":" + str(total)


print(mapped(1000000))

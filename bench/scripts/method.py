# 10^6 calls of a method of a script class on one instance.
class Counter:
    def step(self, acc, k):
        return (acc + k) % 1000003


def calls(n):
    counter = Counter()
    acc = 0
    for i in range(n):
        acc = counter.step(acc, i)
    return acc

print(calls(1000000))

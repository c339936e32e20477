# 10^7 iterations of integer arithmetic on local variables.
def loop(n):
    total = 0
    for i in range(n):
        total = (total + i * 3) % 1000003
    return total

print(loop(10000000))

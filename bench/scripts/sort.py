# Array sort: 10^5 pseudo-random numbers sorted in text order, first and last element.
def sorted_ends(n):
    a = []
    x = 12345
    for _ in range(n):
        x = (x * 48271) % 2147483647
        a.append(x % 1000000)
    a.sort(key=str)
    return str(a[0]) + ":" + str(a[n - 1])


print(sorted_ends(100000))

# Text growth: 20,000 appends of a 1 KB text to one text with +=.
def grow(n):
    piece = "x"
    for _ in range(10):
        piece += piece
    s = ""
    for _ in range(n):
        s += piece
    return len(s)


print(grow(20000))

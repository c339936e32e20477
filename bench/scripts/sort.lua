-- Array sort: 10^5 pseudo-random numbers sorted in text order, first and last element.
local function sorted(n)
    local a = {}
    local x = 12345
    for i = 1, n do
        x = (x * 48271) % 2147483647
        a[i] = tostring(x % 1000000)
    end
    table.sort(a)
    return a[1] .. ":" .. a[n]
end
print(sorted(100000))

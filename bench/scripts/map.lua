-- Map: 10^6 inserts under 10^5 distinct text keys, then 10^6 lookups summed.
local function mapped(n)
    local m, count = {}, 0
    for i = 0, n - 1 do
        local k = "k" .. (i % 100000)
        if m[k] == nil then count = count + 1 end
        m[k] = i
    end
    local sum = 0
    for j = 0, n - 1 do
        sum = (sum + m["k" .. (j % 100000)]) % 1000003
    end
    return count .. ":" .. sum
end
print(mapped(1000000))

-- 10^7 iterations of integer arithmetic on local variables.
local function loop(n)
    local sum = 0
    for i = 0, n - 1 do
        sum = (sum + i * 3) % 1000003
    end
    return sum
end
print(loop(10000000))

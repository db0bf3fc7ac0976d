BEGIN CLASSES
Default ant
EggClass = EggAgent
LarvaClass = LarvaAgent
CocoonClass = CocoonAgent
AntClass = AntAgent
QueenClass = QueenAgent
END CLASSES

BEGIN SPECIES PROPERTIES
AntAgent.minFoodLevel =  0.0E+0000
AntAgent.maxFoodLevel =  1.0E+0002
AntAgent.voracity =  2.0E-0003
AntAgent.minCureLevel =  0.0E+0000
AntAgent.maxCureLevel =  4.0E+0001
AntAgent.wastingAway =  4.0E-0004
AntAgent.maturingTimeBase =  1.2E+0006
AntAgent.maturingTimeDelta =  5.0E+0005
AntAgent.forgetting =  3.0E-0002
AntAgent.thresholdSpread =  1.6E+0000
QueenAgent.minFoodLevel =  0.0E+0000
QueenAgent.maxFoodLevel =  1.0E+0002
QueenAgent.voracity =  2.0E-0003
QueenAgent.minCureLevel =  0.0E+0000
QueenAgent.maxCureLevel =  4.0E+0001
QueenAgent.wastingAway =  4.0E-0004
QueenAgent.maturingTimeBase =  1.2E+0007
QueenAgent.maturingTimeDelta =  0.0E+0000
QueenAgent.forgetting =  0.0E+0000
QueenAgent.thresholdSpread =  0.0E+0000
QueenAgent.layEggsTime =  5.0E+0004
LarvaAgent.minFoodLevel =  0.0E+0000
LarvaAgent.maxFoodLevel =  1.0E+0002
LarvaAgent.voracity =  1.0E-0003
LarvaAgent.minCureLevel =  0.0E+0000
LarvaAgent.maxCureLevel =  4.0E+0001
LarvaAgent.wastingAway =  8.0E-0002
LarvaAgent.maturingTimeBase =  5.0E+0004
LarvaAgent.maturingTimeDelta =  1.2E+0004
LarvaAgent.maturingTimeLimit =  7.5E+0004
EggAgent.minFoodLevel =  0.0E+0000
EggAgent.maxFoodLevel =  1.0E+0001
EggAgent.voracity =  0.0E+0000
EggAgent.minCureLevel =  0.0E+0000
EggAgent.maxCureLevel =  4.0E+0001
EggAgent.wastingAway =  5.0E-0002
EggAgent.maturingTimeBase =  2.5E+0004
EggAgent.maturingTimeDelta =  5.0E+0003
CocoonAgent.minFoodLevel =  0.0E+0000
CocoonAgent.maxFoodLevel =  1.0E+0001
CocoonAgent.voracity =  0.0E+0000
CocoonAgent.minCureLevel =  0.0E+0000
CocoonAgent.maxCureLevel =  4.0E+0001
CocoonAgent.wastingAway =  2.5E-0002
CocoonAgent.maturingTimeBase =  3.8E+0004
CocoonAgent.maturingTimeDelta =  1.2E+0004
Simulation.feedingTime =  1.2E+0004
Simulation.foodPerAgent =  3.0E+0000
FoodAgent.maturingTime =  1.0E+0009
FoodAgent.decrementTime =  1.0E+0003
END SPECIES PROPERTIES
BEGIN SPECIES TASKS
class AntAgent
task maturingAnt
	weight 100.000
	threshold 0.000
	initialThreshold 0.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 1.000
	activationLevel 0.000
	execMark 0
	behavior
		do mature()
end maturingAnt
task hungryAnt
	weight 100.000
	threshold 2000.000
	initialThreshold 2000.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(food)
		repeat eat(food)
end hungryAnt
task cureAnt
	weight 100.000
	threshold 400.000
	initialThreshold 400.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.100
	activationLevel 0.000
	execMark 0
	behavior
		repeat cure()
end cureAnt
task cureEgg
	weight 0.500
	threshold 2.400
	initialThreshold 2.400
	activityLevel 0.000
	weightIncrement 0.500
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureEgg)
		do cure(cureEgg)
end cureEgg
task cureLarva
	weight 0.500
	threshold 2.400
	initialThreshold 2.400
	activityLevel 0.000
	weightIncrement 0.500
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureLarva)
		do cure(cureLarva)
end cureLarva
task cureCocoon
	weight 0.500
	threshold 2.400
	initialThreshold 2.400
	activityLevel 0.000
	weightIncrement 0.500
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureCocoon)
		do cure(cureCocoon)
end cureCocoon
task hungryLarva
	weight 0.002
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.500
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(food)
		do carryOne(food)
		repeat follow(hungryLarva)
		do putDown()
	interrupt
		do putDown()
end hungryLarva
task egg
	weight 0.010
	threshold 2.000
	initialThreshold 2.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(egg)
		do carry(egg)
		repeat follow(humidity -light)
		do putDown()
	interrupt
		do putDown()
end egg
task larva
	weight 0.010
	threshold 2.000
	initialThreshold 2.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(larva)
		do carry(larva)
		repeat follow(humidity -light)
		do putDown()
	interrupt
		do putDown()
end larva
task cocoon
	weight 0.010
	threshold 2.000
	initialThreshold 2.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cocoon)
		do carry(cocoon)
		repeat follow(-humidity -light)
		do putDown()
	interrupt
		do putDown()
end cocoon
task food
	weight 0.040
	threshold 1.700
	initialThreshold 1.700
	activityLevel 0.000
	weightIncrement 0.040
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(locFood)
		do carryOne(food)
		repeat follow(locLarva locEgg)
		do putDown()
	interrupt
		do putDown()
end food
task light
	weight 0.100
	threshold 1.800
	initialThreshold 1.800
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.500
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(-light)
end light
task killEgg
	weight 0.010
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.100
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(egg)
		do kill(egg)
		repeat eat(food)
end killEgg
task killLarva
	weight 0.010
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.100
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(larva)
		do kill(larva)
		repeat eat(food)
end killLarva
task default
	weight 1.000
	threshold 0.500
	initialThreshold 0.500
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 1.000
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(humidity -light)
end default
endclass AntAgent
class QueenAgent
task maturingQueen
	weight 1.000
	threshold 0.000
	initialThreshold 0.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 1.000
	activationLevel 0.000
	execMark 0
	behavior
		do mature()
end maturingQueen
task hungryQueen
	weight 1.000
	threshold 20.000
	initialThreshold 20.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(food)
		repeat eat(food)
end hungryQueen
task cureQueen
	weight 0.500
	threshold 2.000
	initialThreshold 2.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.100
	activationLevel 0.000
	execMark 0
	behavior
		repeat cure()
end cureQueen
task layEggsQueen
	weight 0.010
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.100
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(humidity -light)
		do layEgg()
end layEggsQueen
task cureEgg
	weight 0.500
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureEgg)
		do cure(cureEgg)
end cureEgg
task cureLarva
	weight 0.500
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureLarva)
		do cure(cureLarva)
end cureLarva
task cureCocoon
	weight 0.500
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.050
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(cureCocoon)
		do cure(cureCocoon)
end cureCocoon
task hungryLarva
	weight 0.010
	threshold 1.000
	initialThreshold 1.000
	activityLevel 0.000
	weightIncrement 0.100
	thresholdIncrement 1.000
	thresholdDecrement 0.500
	activityLevelDecrement 0.020
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(food)
		do carryOne(food)
		repeat follow(hungryLarva)
		do putDown()
	interrupt
		do putDown()
end hungryLarva
task default
	weight 1.000
	threshold 0.500
	initialThreshold 0.500
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 1.000
	activationLevel 0.000
	execMark 0
	behavior
		repeat follow(humidity -light)
end default
endclass QueenAgent
class LarvaAgent
task default
	weight 1.000
	threshold 0.000
	initialThreshold 0.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.010
	activationLevel 0.000
	execMark 0
	behavior
		do propagate()
		repeat eat(food)
		do mature()
end default
endclass LarvaAgent
class EggAgent
task default
	weight 1.000
	threshold 0.000
	initialThreshold 0.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.010
	activationLevel 0.000
	execMark 0
	behavior
		do propagate()
		do mature()
end default
endclass EggAgent
class CocoonAgent
task default
	weight 1.000
	threshold 0.000
	initialThreshold 0.000
	activityLevel 0.000
	weightIncrement 0.000
	thresholdIncrement 0.000
	thresholdDecrement 0.000
	activityLevelDecrement 0.010
	activationLevel 0.000
	execMark 0
	behavior
		do propagate()
		do mature()
end default
endclass CocoonAgent
END SPECIES TASKS

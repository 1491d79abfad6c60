; The messages of the program with ordinary Qt forms.
unit QtFormsUnit
rsGreeting "Добро пожаловать"
